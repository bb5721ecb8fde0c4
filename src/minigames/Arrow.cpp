/*
 * Tracks the last object to enter the trigger; disabling forgets it, so the next first contact is
 * silent again.
 */
#include "minigames/Arrow.h"

#include "platform/GameObject.h"
#include "platform/widgets/AudioSource.h"

namespace cr {

void Arrow::OnTriggerEnter2D(GameObject& other) {
    color = other;
    if (i == 0) {
        i = 1;
        return;
    }
    if (auto* tick = GetComponent<AudioSource>()) tick->Play();
    ++i;
}

void Arrow::OnDisable() {
    color.reset();
    i = 0;
}

}  // namespace cr
