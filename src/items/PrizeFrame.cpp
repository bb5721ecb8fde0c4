/*
 * Builds a two-layer rounded frame with an empty point in it, and hands back the handles and the
 * picture template a caller needs to fill that point.
 */
#include "items/PrizeFrame.h"

#include "items/ChildDestroy.h"
#include "platform/GameObject.h"
#include "platform/widgets/Image.h"
#include "ui/Ui.h"

namespace cr {

PrizeFrame BuildPrizeFrame(GameObject& frame) {
    PrizeFrame parts;
    parts.rarityColor = frame.AddComponent<Image>(ui::kRaised, ui::kPanelRadius);
    // The radius shrinks by the same 10 as the inset, so the corners of both layers curve round
    // one centre.
    ui::Fill(frame, "Inner", 10, 10, 10, 10)
        .AddComponent<Image>(ui::kRaised, ui::kPanelRadius - 10);
    // The picture lands 50 below this point, in the middle of the frame.
    GameObject& spawn = frame.AddChild("SpawnPoint");
    spawn.rect().Place({0.5f, 0.5f}, {0, 50}, {0, 0});
    spawn.AddComponent<ChildDestroy>().transformChild = true;
    parts.spawnPoint = spawn;
    parts.picture = {"Picture", [](GameObject& picture) {
                         picture.rect().sizeDelta = {560, 400};
                         picture.AddComponent<Image>();
                     }};
    return parts;
}

}  // namespace cr
