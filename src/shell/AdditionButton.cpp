/*
 * Shows whether a button is selected through the colour of its target image; a button without such
 * an image is left unchanged.
 */
#include "shell/AdditionButton.h"

#include "platform/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace cr {

void AdditionButton::ButtonOnSelected(Button& button) {
    if (auto* image = button.TargetImage()) image->color = {1, 1, 1, 1};
}

void AdditionButton::ButtonOffSelected(Button& button) {
    if (auto* image = button.TargetImage()) image->color = {0.5f, 0.5f, 0.5f, 1};
}

}  // namespace cr
