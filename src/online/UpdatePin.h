#pragma once

#include <memory>

#include "online/BadgeCell.h"
#include "online/BadgeLists.h"

namespace cr {

// One cell of the pin grid: shows its pin, locked or not; a tap chooses it or explains it.
class UpdatePin : public BadgeCell {
public:
    // The entry of Connector::pinList this cell shows (shared, not a copy).
    std::shared_ptr<GPin> gPin;

    GPin* GPinProp() const { return gPin.get(); }
    void PinUpdate();
    void OnEnableProfil();
};

}  // namespace cr
