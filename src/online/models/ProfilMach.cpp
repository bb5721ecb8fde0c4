#include "online/models/ProfilMach.h"

namespace cr {

int ProfilMach::UserLvl(int xp) {
    if (xp <= 1000) return 1;
    return xp / 1000 + 1;
}

int ProfilMach::UserXp(int xp) {
    if (xp <= 1000) return xp;
    return xp % 1000;
}

std::string ProfilMach::UserTime(int timeSec) {
    struct Unit {
        int seconds;
        const char* prefix;
        const char* suffix;
    };
    // Every test is strict, so exactly one unit is carried by the next smaller one.
    static constexpr Unit units[] = {
        {31536000, "", " y."}, {86400, " ", " d."}, {3600, " ", " h."}, {60, " ", " min."}};
    std::string text;
    for (const auto& unit : units) {
        if (timeSec > unit.seconds) {
            int count = timeSec / unit.seconds;
            text += unit.prefix + std::to_string(count) + unit.suffix;
            timeSec -= count * unit.seconds;
        }
    }
    return text.empty() ? "Новичек :)" : text;
}

}  // namespace cr
