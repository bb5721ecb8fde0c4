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

// The case strip "Lenta": scrolls its cells left at a random speed, slows at a constant rate
// and hands over as the prize the cell under the arrow (world x = 0) where it stands. Where it
// will stand is worked out as the roll starts (PlanStop), so the prize can be recorded before
// the strip moves, and every frame places the strip by the time elapsed: however the frames
// fall, it ends exactly there. Each cell passing the arrow ticks once and tints the arrow in its
// rarity colour.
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

    // Quick open runs this many steps of the motion each frame: the same motion, sooner.
    static constexpr int kQuickTimeScale = 4;
    // Ticks closer together than this (seconds of real time) are left silent.
    static constexpr double kTickGap = 0.06;
    // The step a skip runs the rest of the motion in, seconds.
    static constexpr float kSkipStep = 1.f / 60;

    float speed() const { return scrollSpeed; }
    float deceleration() const { return velocity; }
    // Motion steps per frame: 1, or kQuickTimeScale when the player chose quick open.
    int timeScale() const { return stepsPerFrame; }
    // Runs the rest of the motion at once; the prize is the cell it ends on.
    void Skip() { skipping = true; }

    // Where the motion drawn for this roll ends, with the cells in place: the strip's position
    // and the cell under the arrow there. A motion that would end in a gap goes on, slowing a
    // little less, to the next cell's edge. Null cell: no cell ever comes under the arrow.
    struct Stop {
        Vec2 position;
        GameObject* cell = nullptr;
    };
    Stop PlanStop();
    // Shows the strip standing at `position`, as a roll finished before this start left it.
    void StandAt(Vec2 position);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The roll view was hidden: the cells go and the next roll starts afresh.
    void OnDisable() override;

private:
    void DrawMotion();
    // One step of `dt` seconds: move, slow down, and stop on the planned cell.
    void Step(OpenCase& roll, float dt, bool audible);
    // The strip's offset in its parent's layout for a move of one world unit to the left.
    Vec2 LeftStep() const;
    // The strip `distance` world units left of where the roll started.
    Vec2 PositionAt(float travelled) const { return origin + LeftStep() * travelled; }
    GameObject* CellUnderArrow() const;
    void Tick(GameObject& cell, bool audible);
    void Play(std::size_t clip);

    Ref<AudioSource> _as;
    float scrollSpeed = -15;  // world units per second; negative moves left
    float velocity = 2.5f;    // deceleration, world units per second per second
    bool wasPlayed = false;
    bool wasPlayedDrop = false;
    int stepsPerFrame = 1;
    bool skipping = false;
    double sinceTick = kTickGap;  // real seconds since the last tick that was heard
    std::string Index;
    // The roll's plan: where it started, how fast, how far it goes, and the prize there.
    bool planned = false;
    Vec2 origin;
    float startSpeed = 0;  // world units per second, leftwards
    float distance = 0;
    float elapsed = 0;
    Ref<GameObject> stopCell;
};

}  // namespace cr
