#pragma once

namespace cr {

class Button;
class GameObject;

// The "Close" control at the foot of a modal's panel: the card click, then `window` hides.
Button& AddCloseControl(GameObject& panel, GameObject& window);

}  // namespace cr
