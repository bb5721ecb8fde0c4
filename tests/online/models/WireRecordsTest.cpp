/*
 * Checks how the online records turn into JSON and back: which keys are written and in what order,
 * which value types are accepted, and how a text field and its derived key stay in step. A user
 * holds its pins, stripes and status as JSON text. Pins(), Stripes() and UserStatus() parse that
 * text on request, and the setters write it. Reading either the text key or the derived key ends
 * in the same text field, so input order decides between them. The last tests hold the direct text
 * writer to the tree writer's output and list the inputs that must be refused.
 */
#include <gtest/gtest.h>

#include "online/models/BanChat.h"
#include "online/models/Chat.h"
#include "online/models/EmailConfirmation.h"
#include "online/models/Update.h"
#include "online/models/User.h"
#include "online/models/UserAuthorization.h"
#include "online/models/UserRegistration.h"

namespace cr {
namespace {

// The order tests work only because Json keeps keys in insertion order; a sorting object type
// would return them alphabetically and fail every list below.
std::vector<std::string> Keys(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}

// A refused record is reported through EXPECT with its message. The empty User then lets the
// calling test go on instead of reading an empty optional.
User ReadUser(const std::string& text) {
    auto parsed = User::FromJson(Json::parse(text));
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed.value.value_or(User{});
}

TEST(WireRecords, UserKeysComeInTableOrderWithDerivedOnes) {
    User user;
    user.Mail = "a@b.c";
    // Each derived key comes right after the text it is built from: Pins after Pin, Stripes after
    // Stripe, UserStatus after Status.
    const std::vector<std::string> expected = {"Mail",
                                               "Password",
                                               "Kod",
                                               "Id",
                                               "ConnectionId",
                                               "Nicename",
                                               "ActivePin",
                                               "Pin",
                                               "Pins",
                                               "ActiveStripes",
                                               "Stripe",
                                               "Stripes",
                                               "Xp",
                                               "Status",
                                               "UserStatus",
                                               "ChatBlocking",
                                               "OpenCases",
                                               "BettingRoulette",
                                               "CreatedContracts",
                                               "CreatedCraft",
                                               "CreatedCase",
                                               "TimeInGame",
                                               "AchievementsReceived"};
    Json json = user.ToJson();
    EXPECT_EQ(Keys(json), expected);
    EXPECT_EQ(json["Mail"], "a@b.c");
    // Absent fields are written as null rather than left out, so a nearly empty user still has all
    // 23 keys.
    EXPECT_TRUE(json["Password"].is_null());
    EXPECT_TRUE(json["Pins"].is_null());
    EXPECT_TRUE(json["UserStatus"].is_null());
}

TEST(WireRecords, RequestKeysComeInTableOrder) {
    // The place of the Mail and Password pair differs by record: last here, first in
    // EmailConfirmation and BanChat. Each table's order has to be kept separately.
    EXPECT_EQ(Keys(UserRegistration{}.ToJson()),
              (std::vector<std::string>{"Password2", "Nicename", "Mail", "Password"}));
    EXPECT_EQ(Keys(UserAuthorization{}.ToJson()), (std::vector<std::string>{"Mail", "Password"}));
    EXPECT_EQ(Keys(EmailConfirmation{}.ToJson()),
              (std::vector<std::string>{"Mail", "Password", "Kod"}));
    EXPECT_EQ(Keys(BanChat{}.ToJson()),
              (std::vector<std::string>{"Mail", "Password", "UserBanId", "SecondsBan"}));
    EXPECT_EQ(Keys(Update{}.ToJson()),
              (std::vector<std::string>{"IdUser", "InfoUpdate", "ActivePin", "ActiveStripe"}));
    EXPECT_EQ(Keys(Chat{}.ToJson()).front(), "Messages");
    EXPECT_EQ(Keys(Chat{}.ToJson()).size(), 21u);
}

TEST(WireRecords, DerivedKeyAloneFillsItsTextField) {
    // Only derived keys are given, and the pin has an unknown key, Shiny, to show that unknown
    // keys are skipped inside nested records too.
    User user = ReadUser(R"({"Pins":[{"IdPin":3,"OpenPin":true,"Requirements":1,
        "QuantityRequirements":100,"Shiny":1}],"UserStatus":{"Vip":5,"Moderation":true}})");
    ASSERT_TRUE(user.Pins());
    ASSERT_EQ(user.Pins()->size(), 1u);
    EXPECT_EQ(user.Pins()->at(0).IdPin, 3);
    EXPECT_EQ(user.Pins()->at(0).Requirements, Requirements::OpenCases);
    // The text is written anew from the parsed list, not copied from the input, so Shiny is gone
    // and the keys stand in the record's own order.
    EXPECT_EQ(*user.Pin,
              R"([{"IdPin":3,"OpenPin":true,"Requirements":1,"QuantityRequirements":100}])");
    // SuperVip and Administration were not in the input; their defaults, 0 and false, are written
    // out.
    EXPECT_EQ(*user.Status, R"({"Vip":5,"SuperVip":0,"Moderation":true,"Administration":false})");
    // With neither Stripe nor Stripes in the input the text stays absent, unlike the "null" text
    // that an explicit null leaves.
    EXPECT_FALSE(user.Stripe.has_value());
    EXPECT_FALSE(user.Stripes().has_value());
}

TEST(WireRecords, LaterOfTextAndDerivedKeyWins) {
    // The list is JSON inside a JSON string, hence the escaped quotes. Its IdPin of 1 against 2 in
    // the derived key shows which one was read last.
    const std::string text = R"("Pin":"[{\"IdPin\":1}]")";
    const std::string derived = R"("Pins":[{"IdPin":2}])";
    EXPECT_EQ(ReadUser("{" + text + "," + derived + "}").Pins()->at(0).IdPin, 2);
    EXPECT_EQ(ReadUser("{" + derived + "," + text + "}").Pins()->at(0).IdPin, 1);
}

TEST(WireRecords, UnknownKeysAreSkippedAndMissingKeysKeepDefaults) {
    // Key matching is case-sensitive: "mail" counts as unknown and leaves Mail absent.
    User user = ReadUser(R"({"Nicename":"Bob","Coins":9,"mail":"x@y.z","Extra":{"a":[1]}})");
    EXPECT_EQ(user.Nicename, "Bob");
    EXPECT_FALSE(user.Mail.has_value());
    EXPECT_EQ(user.Id, 0);
    EXPECT_EQ(user.ChatBlocking, 0);
}

TEST(WireRecords, IntegerIsWidenedIntoSixtyFourBits) {
    // 4102444800 is above 2147483647, so Vip would not survive a signed 32-bit step on the way.
    User user = ReadUser(R"({"ChatBlocking":7,"UserStatus":{"Vip":4102444800}})");
    EXPECT_EQ(user.ChatBlocking, 7);
    EXPECT_EQ(user.UserStatus()->Vip, 4102444800);
}

TEST(WireRecords, ChatCarriesBothTextAndDerivedKeys) {
    User sender;
    sender.Id = 4;
    sender.Nicename = "Ann";
    sender.SetPins(std::vector<Pin>{{1, true, Requirements::Level, 2}});
    sender.SetStripes(std::vector<Stripe>{{7, false, Requirements::TimeInGame, 600}});
    sender.SetUserStatus(Status{0, 10, false, true});
    sender.OpenCases = 12;
    Chat chat(sender);
    chat.Messages = "hi";
    EXPECT_EQ(chat.OpenCases, 0) << "statistics are not copied";

    Json json = chat.ToJson();
    // Text and derived key must describe the same value, so a reader may use either one.
    EXPECT_EQ(ParseText(json["Pin"].get<std::string>()), json["Pins"]);
    EXPECT_EQ(ParseText(json["Stripe"].get<std::string>()), json["Stripes"]);
    EXPECT_EQ(ParseText(json["Status"].get<std::string>()), json["UserStatus"]);
    EXPECT_EQ(json["Pins"][0]["Requirements"], 6);
    EXPECT_EQ(json["UserStatus"]["Administration"], true);

    // The input now holds both forms. Whichever is read last sets the text, so Pin equals the
    // sender's only if rewriting a list gives the same bytes again.
    auto back = Chat::FromJson(json);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value->Pin, sender.Pin);
    EXPECT_EQ(back.value->Messages, "hi");
}

TEST(WireRecords, AbsentValueIsStoredAsNullText) {
    User user;
    user.SetPins(std::nullopt);
    // Setting no value stores the four letters null, which is different from a field that was
    // never set; both read back as no list.
    EXPECT_EQ(user.Pin, "null");
    EXPECT_FALSE(user.Pins().has_value());
    // The later null wins over the list given before it, by the same last-key rule.
    User read = ReadUser(R"({"Pin":"[{\"IdPin\":1}]","Pins":null})");
    EXPECT_EQ(read.Pin, "null");
}

TEST(WireRecords, DamagedTextFieldYieldsNoList) {
    User user;
    // The text stops in the middle of an object. Parsing it must give an empty result, not an
    // exception, and the writer then puts null.
    user.Pin = "[{\"IdPin\":";
    EXPECT_FALSE(user.Pins().has_value());
    EXPECT_TRUE(user.ToJson()["Pins"].is_null());
}

// The text writer gives the bytes of the value tree, whatever the fields hold: escapes, UTF-8,
// damaged bytes, absent texts, damaged list texts, the widest numbers.
TEST(WireRecords, UserTextIsTheTreeWrittenCompactly) {
    // User 0 stays at its defaults, which covers every absent text. User 1 holds escapes and the
    // limits of the 32-bit and 64-bit signed numbers.
    std::vector<User> users(6);
    users[1] = ReadUser(R"({"Mail":"a@b.c","Password":"p\"w\\x","Kod":1,"Id":2147483647,
        "Nicename":"Zo\u00eb \u0007 \t\n","Pins":[{"IdPin":3,"OpenPin":true,"Requirements":1,
        "QuantityRequirements":100}],"Stripes":[],"UserStatus":{"Vip":5,"Moderation":true},
        "ChatBlocking":-9223372036854775808,"OpenCases":-2147483648})");
    // 0xFF never occurs in UTF-8, and 0xC3 needs a second byte that the space does not supply.
    // Both writers must treat such bytes alike.
    users[2].Nicename = std::string("bad \xff\xc3 bytes\x7f");
    // An empty text is a value and must not turn into null; users 3 and 4 draw the same line for
    // an empty object and an empty list.
    users[2].ConnectionId = "";
    users[3].Pin = "[{\"IdPin\":";
    users[3].Status = "{}";
    users[4].SetPins(std::vector<Pin>{});
    users[4].SetUserStatus(std::nullopt);
    users[5].Mail = "</script>\u2028";
    for (const auto& user : users) {
        // AppendJson adds to the end of the buffer, so what the caller already put there must
        // remain.
        std::string text = "before";
        user.AppendJson(text);
        EXPECT_EQ(text, "before" + CompactText(user.ToJson()));
    }
    // A raw value stands in for its key's own and no other.
    std::string text;
    const RawValue raw[] = {{"Pins", "[1]"}, {"Xp", "7"}};
    users[1].AppendJson(text, raw);
    Json expected = users[1].ToJson();
    // Only Pins is replaced in the expected tree. Pin must still carry the user's own text,
    // although the two now disagree.
    expected["Pins"] = Json::array({1});
    expected["Xp"] = 7;
    EXPECT_EQ(text, CompactText(expected));
}

TEST(WireRecords, OnlyKodOneCountsAsConfirmed) {
    // The test is for exactly 1, not for any non-zero value.
    EXPECT_TRUE(ReadUser(R"({"Kod":1})").Confirmed());
    EXPECT_FALSE(ReadUser(R"({"Kod":2})").Confirmed());
    EXPECT_FALSE(ReadUser(R"({"Kod":0})").Confirmed());
}

TEST(WireRecords, WrongTypedValuesAreRefusedWithAMessage) {
    // Several cases would turn into plausible values if converted loosely: 1.5 would be cut to a
    // confirmed 1, 4294967296 is 2^32 and would wrap to 0 in 32 bits, and 18446744073709551615
    // would become -1 in 64 signed bits.
    const char* cases[] = {
        R"([1,2])",
        R"("text")",
        R"({"Mail":5})",
        R"({"Id":"5"})",
        R"({"Kod":1.5})",
        R"({"Xp":4294967296})",
        R"({"ChatBlocking":18446744073709551615})",
        R"({"Pins":5})",
        R"({"Pins":[{"IdPin":"a"}]})",
        R"({"Pins":[7]})",
        R"({"UserStatus":[]})",
        R"({"UserStatus":{"Moderation":1}})",
    };
    for (const char* text : cases) {
        // Each text is well-formed JSON, so the parse succeeds and the refusal comes from FromJson
        // as an error message.
        auto parsed = User::FromJson(Json::parse(text));
        EXPECT_FALSE(parsed) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
    EXPECT_FALSE(Update::FromJson(Json::parse(R"({"InfoUpdate":true})")));
}

}  // namespace
}  // namespace cr
