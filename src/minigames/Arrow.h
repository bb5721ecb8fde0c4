#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;

// The wheel's pointer: remembers the sector that entered its trigger area last and ticks for
// every sector that passes, except the first one it finds (the sector it rests on).
class Arrow : public Component {
public:
    Ref<GameObject> color;
    int i = 0;  // contacts since enabled; only used to keep the first one silent

protected:
    void OnTriggerEnter2D(GameObject& other) override;
    void OnDisable() override;
};

}  // namespace cr
