#include "online/BadgeCell.h"

#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {

void BadgeCell::ShowBadge(bool open, const std::string& sprite) {
    // The lock follows the badge both ways: the grid may be refreshed for another player.
    if (imageLock) imageLock->SetActive(!open);
    if (auto* image = gameObject().GetComponent<Image>()) image->sprite = sprite;
}

void BadgeCell::Choose(bool open, const std::string& textRequirement, const cr::Update& choice) {
    if (open) {
        if (ConnectorProp) ConnectorProp->SetStatistick(choice);
        return;
    }
    if (ErrorText) ErrorText->SetText(textRequirement);
    if (PanelError) PanelError->SetActive(true);
}

}  // namespace cr
