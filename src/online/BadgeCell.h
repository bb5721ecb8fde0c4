#pragma once

#include <string>

#include "online/models/Update.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Connector;
class GameObject;
class Text;

// What a pin cell and a stripe cell share: the lock over the picture, where a choice is
// reported, and the message box that explains a locked badge.
class BadgeCell : public Component {
public:
    Ref<GameObject> imageLock;
    Ref<Connector> ConnectorProp;
    Ref<GameObject> PanelError;
    Ref<Text> ErrorText;

protected:
    // The badge's picture on the cell's own image; the lock comes off once it is unlocked.
    void ShowBadge(bool open, const std::string& sprite);
    // An unlocked badge is reported as chosen; a locked one shows what unlocks it.
    void Choose(bool open, const std::string& textRequirement, const cr::Update& choice);
};

}  // namespace cr
