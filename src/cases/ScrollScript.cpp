#include "cases/ScrollScript.h"

#include <algorithm>

#include "cases/OpenCase.h"
#include "items/Drop.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"

namespace cr {
namespace {

float MoveTowards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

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
    sinceTick += services().time.deltaTime();
    if (skipping) {
        // Cells made this frame are placed first, so the ray finds them. Bounded: the slowest
        // motion stops within 60.2 / 2.4 * 2 s, a creep soon after.
        scene().ApplyLayout();
        for (int i = 0; i < 100000 && roll->open; ++i) Step(*roll, kSkipStep, false);
        return;
    }
    auto dt = static_cast<float>(services().time.deltaTime());
    for (int i = 0; i < stepsPerFrame && roll->open; ++i) Step(*roll, dt, true);
}

void ScrollScript::Step(OpenCase& roll, float dt, bool audible) {
    Move(scrollSpeed * dt);
    scrollSpeed = MoveTowards(scrollSpeed, 0, velocity * dt);

    RaycastHit hit = scene().physics().Raycast({0, -1}, {0, 1});
    if (!hit) {
        // Stopped in a gap: creep on until a cell comes under the arrow.
        if (scrollSpeed == 0) scrollSpeed = MoveTowards(0, -5, velocity * dt);
        return;
    }
    Ref<GameObject> cell = *hit.object;
    if (scrollSpeed == 0) {
        roll.Win(*cell);
        if (!wasPlayedDrop) {
            const std::string& tag = cell ? cell->tag() : std::string();
            Play(tag == "Red" || tag == "Yellow" ? 2 : 1);
            wasPlayedDrop = true;
        }
    } else if (!wasPlayed) {
        Tick(*cell, audible);
    }
    if (cell && Index != cell->name()) wasPlayed = false;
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

// World units to the parent's layout units, along the strip's own (possibly turned) x axis.
void ScrollScript::Move(float distance) {
    RectTransform& r = rect();
    Affine toCanvas = r.LocalToCanvas();
    Vec2 axis = toCanvas.ApplyVector({1, 0});
    float length = axis.Length();
    if (length == 0) return;
    Vec2 canvasStep = axis * (distance * scene().layoutUnitsPerWorldUnit() / length);
    GameObject* parent = gameObject().parent();
    Vec2 step =
        parent ? parent->rect().LocalToCanvas().Inverse().ApplyVector(canvasStep) : canvasStep;
    r.anchoredPosition = r.anchoredPosition + step;
}

void ScrollScript::OnDisable() {
    for (auto& cell : gameObject().children()) scene().Destroy(cell);
    DrawMotion();
    wasPlayed = false;
    wasPlayedDrop = false;
    skipping = false;
    Index.clear();
    rect().anchoredPosition = kStartPosition;
}

}  // namespace cr
