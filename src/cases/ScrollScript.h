#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cr {

class AudioSource;
class Image;
class OpenCase;

// The case strip "Lenta": scrolls its cells left at a random speed, slows at a random constant
// rate and, once it stands with a cell under the arrow (world x = 0), hands that cell over as
// the prize. Each cell passing the arrow ticks once and tints the arrow in its rarity colour.
class ScrollScript : public Component {
  public:
    // Where the strip stands before every roll, in its parent's layout.
    static constexpr Vec2 kStartPosition{7505.8f, 0};

    // The arrow's tint for a rarity name, or nothing for a name it does not know.
    static std::optional<Color> ArrowTint(const std::string& rarityName);

    // [0] the tick, [1] the closing sound, [2] the closing sound of a cell tagged "Red" or
    // "Yellow".
    std::vector<std::string> ac;
    Ref<GameObject> panelOpenCase;
    std::vector<Ref<Image>> arrow;  // elements 0 and 1 are tinted

    float speed() const { return scrollSpeed; }
    float deceleration() const { return velocity; }

  protected:
    void Awake() override;
    void Update() override;
    // The roll view was hidden: the cells go and the next roll starts afresh.
    void OnDisable() override;

  private:
    void DrawMotion();
    // Moves the strip along its own horizontal axis by `distance` world units.
    void Move(float distance);
    void Tick(GameObject& cell);
    void Play(std::size_t clip);

    Ref<AudioSource> _as;
    float scrollSpeed = -15;  // world units per second; negative moves left
    float velocity = 2.5f;    // deceleration, world units per second per second
    bool wasPlayed = false;
    bool wasPlayedDrop = false;
    std::string Index;
};

}  // namespace cr
