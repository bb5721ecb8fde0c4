/*
 * Checks the rules that turn experience points into a level with progress, and seconds into a play
 * time text, mostly at the values where the result changes.
 */
#include <gtest/gtest.h>

#include "online/models/ProfilMach.h"

namespace cr {
namespace {

TEST(ProfilMach, LevelAndProgressAtTheBoundaries) {
    struct Row {
        int xp, level, progress;
    };
    // 1000 still counts as a full level 1, whereas 2000 and 10000 already start the next level
    // with progress 0.
    const Row rows[] = {
        {0, 1, 0},    {1000, 1, 1000}, {1001, 2, 1},   {1999, 2, 999},
        {2000, 3, 0}, {2500, 3, 500},  {10000, 11, 0}, {10001, 11, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ProfilMach::UserLvl(row.xp), row.level) << row.xp;
        EXPECT_EQ(ProfilMach::UserXp(row.xp), row.progress) << row.xp;
    }
}

TEST(ProfilMach, PlayTimeText) {
    struct Row {
        int seconds;
        const char* text;
    };
    // A value exactly at a unit stays in the smaller one, so 3600 is 60 minutes. Zero parts and
    // leftover seconds are dropped.
    const Row rows[] = {
        {0, "Новичек :)"},
        {60, "Новичек :)"},
        {61, " 1 min."},
        {3600, " 60 min."},
        {3661, " 1 h. 1 min."},
        {86400, " 24 h."},
        {86400 + 3600 + 61, " 1 d. 1 h. 1 min."},
        {31536000, " 365 d."},
        {31536000 + 61, "1 y. 1 min."},
        {2 * 31536000 + 2 * 86400 + 5, "2 y. 2 d."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ProfilMach::UserTime(row.seconds), row.text) << row.seconds;
}

}  // namespace
}  // namespace cr
