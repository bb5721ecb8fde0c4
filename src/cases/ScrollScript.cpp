#include "cases/ScrollScript.h"

#include <algorithm>
#include <cmath>

#include "cases/OpenCase.h"
#include "items/Drop.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"

namespace cr {

std::optional<Color> ScrollScript::ArrowTint(const std::string& rarityName) {
    if (rarityName == "Blue") return Color{0, 0, 1, 1};
    if (rarityName == "VioletBlue") return Color{0.8f, 0, 1, 1};  // hue 0.8 at full saturation
    if (rarityName == "Purple") return Color{1, 0, 1, 1};
    if (rarityName == "Red") return Color{1, 0, 0, 1};
    if (rarityName == "Amber") return Color{1, 0.9215686f, 0.0156863f, 1};
    return std::nullopt;
}

void ScrollScript::Awake() {
    _as = GetComponent<AudioSource>();
    DrawMotion();
}

void ScrollScript::DrawMotion() {
    scrollSpeed = services().random.Range(-17.f, -14.f);
    velocity = services().random.Range(2.4f, 2.8f);
}

void ScrollScript::OnEnable() {
    stepsPerFrame = services().prefs().GetBool("QuickOpen") ? kQuickTimeScale : 1;
    // Reduced motion: the strip is not seen moving; the motion runs to its end at once.
    skipping = services().prefs().GetBool("ReducedMotion");
}

void ScrollScript::Update() {
    auto* roll = panelOpenCase ? panelOpenCase->GetComponent<OpenCase>() : nullptr;
    if (!roll || !roll->open) return;
    if (!planned) PlanStop();
    sinceTick += services().time.deltaTime();
    if (skipping) {
        // Bounded: the slowest motion stops within 60.2 / 2.4 * 2 s.
        for (int i = 0; i < 100000 && roll->open; ++i) Step(*roll, kSkipStep, false);
        return;
    }
    auto dt = static_cast<float>(services().time.deltaTime());
    for (int i = 0; i < stepsPerFrame && roll->open; ++i) Step(*roll, dt, true);
}

GameObject* ScrollScript::CellUnderArrow() const {
    RaycastHit hit = scene().physics().Raycast({0, -1}, {0, 1});
    return hit ? hit.object : nullptr;
}

ScrollScript::Stop ScrollScript::PlanStop() {
    // Cells made this frame are placed first, so the ray finds them.
    scene().ApplyLayout();
    planned = true;
    elapsed = 0;
    origin = rect().anchoredPosition;
    startSpeed = std::abs(scrollSpeed);
    if (startSpeed == 0) startSpeed = 5;  // a strip drawn still creeps to the nearest cell
    distance = startSpeed * startSpeed / (2 * velocity);
    auto cellAt = [this](float d) {
        rect().anchoredPosition = PositionAt(d);
        return CellUnderArrow();
    };
    GameObject* cell = cellAt(distance);
    if (!cell) {
        // In a gap: on by a layout unit at a time to the next cell, then to its very edge.
        const float probe = 1 / scene().layoutUnitsPerWorldUnit();
        float miss = distance, hit = distance;
        for (int i = 0; i < 100000 && !cell; ++i) cell = cellAt(hit += probe);
        if (cell) {
            for (int i = 0; i < 30; ++i) {
                const float middle = (miss + hit) / 2;
                (cellAt(middle) ? hit : miss) = middle;
            }
            distance = hit;
            cell = cellAt(hit);
            velocity = startSpeed * startSpeed / (2 * distance);
        } else {
            services().log.Error("case strip: no cell ever comes under the arrow");
        }
    }
    stopCell = cell;
    Stop stop{PositionAt(distance), cell};
    rect().anchoredPosition = origin;
    return stop;
}

void ScrollScript::StandAt(Vec2 position) {
    rect().anchoredPosition = position;
}

void ScrollScript::Step(OpenCase& roll, float dt, bool audible) {
    elapsed += dt;
    const float stopTime = startSpeed / velocity;
    const bool stopped = elapsed >= stopTime;
    const float t = std::min(elapsed, stopTime);
    rect().anchoredPosition =
        PositionAt(stopped ? distance : startSpeed * t - velocity * t * t / 2);
    scrollSpeed = stopped ? 0 : -(startSpeed - velocity * t);

    if (stopped && stopCell) {
        roll.Win(*stopCell);
        if (!wasPlayedDrop) {
            const std::string& tag = stopCell->tag();
            Play(tag == "Red" || tag == "Yellow" ? 2 : 1);
            wasPlayedDrop = true;
        }
        return;
    }
    GameObject* cell = CellUnderArrow();
    if (!cell) return;
    if (!wasPlayed) Tick(*cell, audible);
    if (Index != cell->name()) wasPlayed = false;
}

void ScrollScript::Tick(GameObject& cell, bool audible) {
    // Quick open passes cells faster than ticks can be told apart: those too close are silent.
    if (audible && sinceTick >= kTickGap) {
        Play(0);
        sinceTick = 0;
    }
    const Items* items = nullptr;
    if (GameObject* list = scene().Find("ItemsList")) items = list->GetComponent<Items>();
    auto* card = cell.GetComponent<Drop>();
    if (items && card && items->Contains(card->idItems)) {
        auto rarity = items->item[static_cast<std::size_t>(card->idItems)].color;
        if (auto tint = ArrowTint(RarityName(rarity)))
            for (std::size_t i = 0; i < std::min<std::size_t>(2, arrow.size()); ++i)
                if (arrow[i]) arrow[i]->color = *tint;
    }
    Index = cell.name();
    wasPlayed = true;
}

void ScrollScript::Play(std::size_t clip) {
    if (_as && clip < ac.size()) _as->PlayOneShot(ac[clip]);
}

// A world unit to the parent's layout units, along the strip's own (possibly turned) x axis.
Vec2 ScrollScript::LeftStep() const {
    const RectTransform& r = rect();
    Vec2 axis = r.LocalToCanvas().ApplyVector({1, 0});
    float length = axis.Length();
    if (length == 0) return {0, 0};
    Vec2 canvasStep = axis * (-scene().layoutUnitsPerWorldUnit() / length);
    GameObject* parent = gameObject().parent();
    return parent ? parent->rect().LocalToCanvas().Inverse().ApplyVector(canvasStep) : canvasStep;
}

void ScrollScript::OnDisable() {
    for (auto& cell : gameObject().children()) scene().Destroy(cell);
    DrawMotion();
    wasPlayed = false;
    wasPlayedDrop = false;
    skipping = false;
    planned = false;
    stopCell.reset();
    Index.clear();
    rect().anchoredPosition = kStartPosition;
}

}  // namespace cr
