#pragma once

#include <string>

namespace cr {

// What the profiles show from experience and seconds. The first level spans 0 to 1000
// experience; from 1001 on every multiple of 1000 starts the next level.
class ProfilMach {
public:
    static int UserLvl(int xp);
    // Experience within the current level, 0 to 1000.
    static int UserXp(int xp);
    // Play time as years, days, hours and minutes; seconds are never shown.
    static std::string UserTime(int timeSec);
};

}  // namespace cr
