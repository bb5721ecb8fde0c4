/*
 * Table-driven checks of the pure rules for client versions, mail addresses and nicknames; no hub
 * or store is involved. Each table row holds an input and its expected verdict, and a failure
 * prints the input.
 */
#include <gtest/gtest.h>

#include "hub/AccountRules.h"
#include "hub/ClientVersion.h"

namespace cr::hub {
namespace {

TEST(ClientVersionTest, ComparesPartByPartAsNumbers) {
    // As text "1.10.0" would sort before "1.9.9", but as numbers 10 is above 9, so it is not
    // older. A missing part counts as zero: "1.2" equals "1.2.0". An empty or unreadable version
    // is older than a real minimum, while an empty minimum refuses nothing here.
    struct Case {
        const char* version;
        const char* minimum;
        bool older;
    } cases[] = {
        {"1.2.0", "1.2.0", false}, {"1.2", "1.2.0", false}, {"1.10.0", "1.9.9", false},
        {"1.9.9", "1.10.0", true}, {"0.9", "1.0", true},    {"", "1.0", true},
        {"1.x", "1.0", true},      {"2", "1.99.99", false}, {"1..2", "1.0", true},
        {"1.0", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientVersion::Older(c.version, c.minimum), c.older)
            << c.version << " vs " << c.minimum;
    }
}

TEST(AccountRulesTest, AddressesAndNicknames) {
    // The last row matters because a line break inside an address would start a new header line in
    // a mail sent to it.
    struct MailCase {
        const char* mail;
        bool valid;
    } mails[] = {
        {"a@example.com", true},
        {"first.last+tag@sub.example.org", true},
        {"a@b", false},
        {"a@b.c", false},
        {"@example.com", false},
        {"a.@example.com", false},
        {"a@-example.com", false},
        {"a b@example.com", false},
        {"a@example.com\r\nBcc: x@y.z", false},
    };
    for (const auto& c : mails) EXPECT_EQ(AccountRules::ValidMail(c.mail), c.valid) << c.mail;

    // Three to sixteen characters pass: the rows sit on both sides of each limit. One alphabet per
    // name is allowed, with digits and punctuation beside it.
    struct NickCase {
        const char* nicename;
        bool valid;
    } nicknames[] = {
        {"abc", true},
        {"Игрок_2000", true},
        {"ab", false},
        {"a.b-c_d", true},
        {"x y z", false},
        {"<b>bold</b>", false},
        {"sixteen_chars_16", true},
        {"seventeen_chars_x", false},
        {"moderzwi", true},
        {"m\xD0\xBE"
         "derzwi",
         false},  // a Cyrillic "о" among Latin letters
        {"\xD0\x90"
         "dmin",
         false},  // a Cyrillic "А" leading them
        {"Вася_2000.", true},
    };
    for (const auto& c : nicknames) {
        EXPECT_EQ(AccountRules::ValidNicename(c.nicename), c.valid) << c.nicename;
    }
    // Case folding has to cover Cyrillic too, Ё included, which an ASCII-only lowering would leave
    // alone.
    EXPECT_EQ(AccountRules::NicenameKey("ИгРоК Ёж"), AccountRules::NicenameKey("игрок ёж"));
}

TEST(AccountRulesTest, NicknamesThatLookAlikeHaveOneKey) {
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"cop", "сор", true},  // all Cyrillic, every letter a look-alike
        {"COP", "СОР", true},
        {"BEKOM", "ВЕКОМ", true},  // В, К, М look Latin in capitals
        {"Tema", "тема", true},
        {"axe", "аxе", true},
        {"moderzwi", "MODERZWI", true},
        {"Вася", "Bacя", true},
        {"Вася", "Ваня", false},
        {"igrok", "игрок", false},  // no letter of it looks Latin but "о"
        {"ёж", "еж", false},
    };
    for (const auto& p : pairs) {
        // Only equality of the two keys is checked, so the form of a key may change without
        // touching this table.
        EXPECT_EQ(AccountRules::NicenameKey(p.a) == AccountRules::NicenameKey(p.b), p.same)
            << p.a << " / " << p.b;
    }
}

}  // namespace
}  // namespace cr::hub
