#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Roulette;

// The colour buttons of the bet: each calls Color with its own colour object (named like the
// wheel's sectors of that colour, with a child "True" as its mark).
class ChoiceColor : public Component {
public:
    void Color(GameObject& color);

    std::vector<Ref<GameObject>> color;
    Ref<Roulette> rouletteScript;

protected:
    void Awake() override;
};

}  // namespace cr
