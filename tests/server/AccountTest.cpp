/*
 * Drives the hub as a game client would: a test connects, sends a named message whose arguments
 * are an array holding one object, and compares the reply's name and error number. Registration
 * yields a session credential and a mailed code, and the later messages carry that credential in
 * the same Password field that otherwise takes the typed password. Time passes by moving now_, so
 * lock, expiry and cool-down need no waiting. RestartHub shows what lives in the store and not
 * just in memory. An error number has meaning only together with its message name, since the same
 * number stands for different refusals elsewhere.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <vector>

#include "HubFixture.h"

namespace cr::hub::test {
namespace {

using AccountTest = HubFixture;

// Takes both passwords separately so that a case can make them differ, and checks nothing itself:
// bad input has to reach the hub as it is.
Json RegistrationOf(const std::string& mail, const std::string& nicename,
                    const std::string& password, const std::string& password2) {
    return Json::array({Json{
        {"Password2", password2}, {"Nicename", nicename}, {"Mail", mail}, {"Password", password}}});
}

TEST_F(AccountTest, RegistrationRefusalsUseTheGamesCodes) {
    auto client = Connect();
    Register(*client, "taken@example.com", "Taken");
    Register(*client, "mod@example.com", "moderzwi");
    Register(*client, "cop@example.com", "Cop");
    // Each row means to break one rule: 0 is a blank mail, 5 a malformed one, 1 a short password,
    // 2 passwords that differ, 3 a mail in use and 4 a refused name. Mails and names are compared
    // without regard to case, and the two Cyrillic names look like the registered "moderzwi" and
    // "Cop". The first of them is split into two literals because the d and e of "derzwi" are hex
    // digits and would be read as part of the escape before them.
    struct Case {
        const char* mail;
        const char* nicename;
        const char* password;
        const char* password2;
        int code;
    } cases[] = {
        {"", "Fresh", "long enough", "long enough", 0},
        {"   ", "Fresh", "long enough", "long enough", 0},
        {"no-at-sign", "Fresh", "long enough", "long enough", 5},
        {"a@b", "Fresh", "long enough", "long enough", 5},
        {"two@@example.com", "Fresh", "long enough", "long enough", 5},
        {"fresh@example.com", "Fresh", "short", "short", 1},
        {"fresh@example.com", "Fresh", "long enough", "long enougH", 2},
        {"TAKEN@example.com", "Fresh", "long enough", "long enough", 3},
        {"fresh@example.com", "tAKEN", "long enough", "long enough", 4},
        {"fresh@example.com", "ab", "long enough", "long enough", 4},
        {"fresh@example.com", "<color=red>x", "long enough", "long enough", 4},
        {"fresh@example.com", "seventeen-chars-x", "long enough", "long enough", 4},
        {"fresh@example.com",
         "m\xD0\xBE"
         "derzwi",
         "long enough", "long enough", 4},  // Cyrillic о
        {"fresh@example.com", "\xD0\xA1\xD0\x9E\xD0\xA0", "long enough", "long enough", 4},  // СОР
    };
    for (const auto& c : cases) {
        client->Send("Registration", RegistrationOf(c.mail, c.nicename, c.password, c.password2));
        EXPECT_EQ(client->Expect("ErrorRegistration"), Json::array({c.code}))
            << c.mail << " / " << c.nicename;
    }
    // Each refusal was the one reply: nothing else is waiting.
    EXPECT_TRUE(client->Quiet(200ms));
}

TEST_F(AccountTest, NewAccountGetsSessionCredentialFullRecordAndCodeMail) {
    auto client = Connect();
    ::testing::internal::CaptureStderr();
    // The spaces and capitals in the mail are there to be cleaned away, while the nickname must
    // come back exactly as typed. Both calls run inside the capture, so the log text covers the
    // registration and its mail.
    Json user = Register(*client, " New@Example.com ", "Новичок_1");
    int code = LatestCode("new@example.com");
    std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(user["Mail"], "new@example.com");
    EXPECT_EQ(user["Nicename"], "Новичок_1");
    EXPECT_EQ(user["Kod"], 0);
    EXPECT_GT(user["Id"].get<int>(), 0);
    ASSERT_TRUE(user["Password"].is_string());
    // What comes back as Password is the new session credential, not the password that was typed.
    EXPECT_NE(user["Password"], kPassword);
    EXPECT_GE(user["Password"].get<std::string>().size(), 40u);
    // The texts and their parsed forms both travel.
    for (const char* key : {"Pin", "Stripe", "Status"}) EXPECT_TRUE(user[key].is_string()) << key;
    EXPECT_TRUE(user["Pins"].is_array());
    EXPECT_TRUE(user["UserStatus"].is_object());
    EXPECT_EQ(ParseText(user["Pin"].get<std::string>()), user["Pins"]);

    EXPECT_GE(code, 100000);
    // The code, the typed password and the credential are each searched for in the log, and none
    // may appear there.
    EXPECT_EQ(log.find(std::to_string(code)), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
    EXPECT_EQ(log.find(user["Password"].get<std::string>()), std::string::npos) << log;
    EXPECT_NE(log.find("outbox"), std::string::npos) << "the log says where the mail went";
}

TEST_F(AccountTest, LoginRefusalsAndBothCredentials) {
    auto setup = Connect();
    std::string credential = Register(*setup, "player@example.com", "Player")["Password"];

    auto client = Connect();
    // Here 0 covers a malformed mail as well as an empty one, 1 is a short password, 2 an unknown
    // mail and 3 a wrong password.
    struct Case {
        const char* mail;
        const char* password;
        int code;
    } cases[] = {
        {"", kPassword, 0},
        {"not an address", kPassword, 0},
        {"player@example.com", "short", 1},
        {"nobody@example.com", kPassword, 2},
        {"player@example.com", "wrong password", 3},
    };
    for (const auto& c : cases) {
        client->Send("Authorization",
                     Json::array({Json{{"Mail", c.mail}, {"Password", c.password}}}));
        EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({c.code})) << c.mail;
    }
    Json byPassword = Login(*client, "PLAYER@example.com");
    EXPECT_EQ(byPassword["Nicename"], "Player");
    // The temporary client lives until the end of the full expression, so its connection stays
    // open while Login waits for the reply.
    Json byCredential = Login(*Connect(), "player@example.com", credential);
    EXPECT_EQ(byCredential["Id"], byPassword["Id"]);
    EXPECT_EQ(byCredential["Password"], credential) << "a live credential is kept";
}

TEST_F(AccountTest, AccountsAndSessionsOutliveARestart) {
    Json user = Register(*Connect(), "stays@example.com", "Stays");
    RestartHub();
    EXPECT_EQ(Login(*Connect(), "stays@example.com")["Id"], user["Id"]);
    EXPECT_EQ(Login(*Connect(), "stays@example.com", user["Password"])["Id"], user["Id"]);
    auto client = Connect();
    // The mail must still count as taken after the restart, hence 3. The nickname is a new one, so
    // it cannot be the cause.
    client->Send("Registration",
                 RegistrationOf("stays@example.com", "Other", kPassword, kPassword));
    EXPECT_EQ(client->Expect("ErrorRegistration"), Json::array({3}));
}

TEST_F(AccountTest, RepeatedFailedLoginsLockTheAccountsPasswordButNotItsLiveSessions) {
    std::string session = Register(*Connect(), "target@example.com", "Target")["Password"];
    auto attacker = Connect();
    // Five different guesses, such as "guess0xyz", each long enough to be answered with 3 and not
    // with the 1 of a short password.
    for (int i = 0; i < 5; ++i) {
        attacker->Send("Authorization",
                       Json::array({Json{{"Mail", "target@example.com"},
                                         {"Password", "guess" + std::to_string(i) + "xyz"}}}));
        EXPECT_EQ(attacker->Expect("ErrorAuthorization"), Json::array({3}));
    }
    auto owner = Connect();
    owner->Send("Authorization",
                Json::array({Json{{"Mail", "target@example.com"}, {"Password", kPassword}}}));
    // The right password now gets the same 3 as a wrong one, and on another connection, so the
    // lock belongs to the account and the reply does not tell the two apart.
    EXPECT_EQ(owner->Expect("ErrorAuthorization"), Json::array({3})) << "locked";

    // While the password is locked, the session credential still logs in and still authorises a
    // resend.
    Login(*owner, "target@example.com", session);
    owner->Send("ResendingTheEmail",
                Json::array({Json{{"Mail", "target@example.com"}, {"Password", session}}}));
    owner->Expect("SuccessfulResendingTheEmail");
    // After 900 seconds on the test's clock the password works again.
    now_ += 15 * 60;
    Login(*owner, "target@example.com");
}

TEST_F(AccountTest, ConfirmationNeedsTheLiveCodeWithinItsAttempts) {
    auto client = Connect();
    std::string credential = Register(*client, "confirm@example.com", "Confirm")["Password"];
    int code = LatestCode("confirm@example.com");
    auto confirm = [&](int kod) {
        client->Send(
            "EmailConfirmation",
            Json::array(
                {Json{{"Mail", "confirm@example.com"}, {"Password", credential}, {"Kod", kod}}}));
    };
    // A wrong code that still has six digits: 123456 becomes 123457, while 999999 would grow to
    // seven digits and so turns into 100000.
    confirm(code == 999999 ? 100000 : code + 1);
    EXPECT_EQ(client->Expect("ErrorEmailConfirmatione"), Json::array({1}));

    // The right code with a wrong password gives 0, where a wrong code gave 1, and neither failure
    // uses the code up: the next call confirms with it.
    client->Send("EmailConfirmation", Json::array({Json{{"Mail", "confirm@example.com"},
                                                        {"Password", "wrong password"},
                                                        {"Kod", code}}}));
    EXPECT_EQ(client->Expect("ErrorEmailConfirmatione"), Json::array({0}));

    confirm(code);
    Json user = client->Expect("SuccessfulEmailConfirmatione")[0];
    EXPECT_EQ(user["Kod"], 1);
    // A login on a new connection shows that the confirmation was stored with the account and was
    // not just part of that one reply.
    EXPECT_EQ(Login(*Connect(), "confirm@example.com")["Kod"], 1);
}

// Every column of the account's row as text.
std::vector<std::string> StoredRow(const std::filesystem::path& store, const std::string& mail) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM accounts WHERE mail = ?1", -1, &row, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the mail.
    sqlite3_bind_text(row, 1, mail.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> columns;
    // With no matching row the result stays empty, which the caller can tell from a row of empty
    // columns.
    if (sqlite3_step(row) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(row); ++i) {
            // SQLite returns a null pointer for NULL, kept here as an empty string so that
            // positions still match the columns. The text is copied at once because it belongs to
            // the statement.
            auto text = sqlite3_column_text(row, i);
            columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(row);
    sqlite3_close(db);
    return columns;
}

TEST_F(AccountTest, TheStoreKeepsOnlyAKeyedHashOfTheCodeAndItOutlivesARestart) {
    if (store_->Postgres()) GTEST_SKIP() << "reads the row from the SQLite file";
    auto client = Connect();
    std::string credential = Register(*client, "hashed@example.com", "Hashed")["Password"];
    const std::string code = std::to_string(LatestCode("hashed@example.com"));
    auto row = StoredRow(dir_ / "hub.sqlite", "hashed@example.com");
    // Without a row the loop below would pass having looked at nothing.
    ASSERT_FALSE(row.empty());
    for (const auto& column : row) EXPECT_EQ(column.find(code), std::string::npos) << column;
    EXPECT_EQ(std::filesystem::status(dir_ / "code.key").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The code was mailed by the hub before the restart. That the new one accepts it shows that
    // the hash and its key both outlived the process.
    RestartHub();
    client = Connect();
    client->Send("EmailConfirmation", Json::array({Json{{"Mail", "hashed@example.com"},
                                                        {"Password", credential},
                                                        {"Kod", std::stoi(code)}}}));
    EXPECT_EQ(client->Expect("SuccessfulEmailConfirmatione")[0]["Kod"], 1);
}

TEST_F(AccountTest, CodeIsDeadAfterTooManyWrongAttemptsOrItsExpiry) {
    auto client = Connect();
    std::string credential = Register(*client, "guess@example.com", "Guesser")["Password"];
    int code = LatestCode("guess@example.com");
    auto confirm = [&](int kod) {
        client->Send("EmailConfirmation",
                     Json::array({Json{
                         {"Mail", "guess@example.com"}, {"Password", credential}, {"Kod", kod}}}));
        // Returns just the reply's name, so one helper serves both outcomes. If no reply comes,
        // the name is null and the comparison fails.
        return client->NextNonPing().value_or(Json())["target"];
    };
    // Flipping the lowest bit always gives a neighbouring number: 123456 becomes 123457, and
    // 123457 becomes 123456. The guess is therefore wrong for every code.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(confirm(code ^ 1), "ErrorEmailConfirmatione");
    EXPECT_EQ(confirm(code), "ErrorEmailConfirmatione") << "the sixth try is refused";

    // A resent code is live again, until it expires.
    client->Send("ResendingTheEmail",
                 Json::array({Json{{"Mail", "guess@example.com"}, {"Password", credential}}}));
    client->Expect("SuccessfulResendingTheEmail");
    int fresh = LatestCode("guess@example.com");
    // 86,401 seconds, one more than a full day. The fresh code has not been tried before this
    // point.
    now_ += 24 * 3600 + 1;
    EXPECT_EQ(confirm(fresh), "ErrorEmailConfirmatione");
}

TEST_F(AccountTest, ResendingHonoursTheCoolDownAndReplacesTheCode) {
    auto client = Connect();
    std::string credential = Register(*client, "resend@example.com", "Resender")["Password"];
    int first = LatestCode("resend@example.com");
    auto resend = [&] {
        client->Send("ResendingTheEmail",
                     Json::array({Json{{"Mail", "resend@example.com"}, {"Password", credential}}}));
        return client->NextNonPing().value_or(Json());
    };
    // The game allows the first resend at once.
    EXPECT_EQ(resend()["target"], "SuccessfulResendingTheEmail");
    EXPECT_EQ(MailsFor("resend@example.com"), 2);
    int second = LatestCode("resend@example.com");

    // 299 seconds after the last resend it is still refused, and one second later, at 300, it is
    // allowed. The refused try in between therefore does not start the cool-down again. The
    // unchanged mail count shows that the refusal sent nothing.
    now_ += 299;
    Json refused = resend();
    EXPECT_EQ(refused["target"], "ErrorResendingTheEmail");
    EXPECT_EQ(refused["arguments"], Json::array({1}));
    EXPECT_EQ(MailsFor("resend@example.com"), 2);

    now_ += 1;
    EXPECT_EQ(resend()["target"], "SuccessfulResendingTheEmail");
    int third = LatestCode("resend@example.com");
    EXPECT_EQ(MailsFor("resend@example.com"), 3);

    // Only the newest code confirms (codes are random, so two may agree by chance).
    if (third != first && third != second) {
        client->Send(
            "EmailConfirmation",
            Json::array(
                {Json{{"Mail", "resend@example.com"}, {"Password", credential}, {"Kod", second}}}));
        EXPECT_EQ(client->Expect("ErrorEmailConfirmatione"), Json::array({1}));
    }
    client->Send("EmailConfirmation",
                 Json::array({Json{
                     {"Mail", "resend@example.com"}, {"Password", credential}, {"Kod", third}}}));
    client->Expect("SuccessfulEmailConfirmatione");

    // No time has passed since the third mail, yet the answer is 2 and not the 1 of the cool-down:
    // being confirmed is what decides.
    Json confirmed = resend();
    EXPECT_EQ(confirmed["target"], "ErrorResendingTheEmail") << "nothing left to confirm";
    EXPECT_EQ(confirmed["arguments"], Json::array({2}));
}

TEST_F(AccountTest, ResendingForUnknownOrWrongCredentials) {
    Register(*Connect(), "known@example.com", "Known");
    auto client = Connect();
    client->Send("ResendingTheEmail",
                 Json::array({Json{{"Mail", "unknown@example.com"}, {"Password", kPassword}}}));
    EXPECT_EQ(client->Expect("ErrorResendingTheEmail"), Json::array({0}));
    client->Send("ResendingTheEmail",
                 Json::array({Json{{"Mail", "known@example.com"}, {"Password", "not it at all"}}}));
    // A wrong password shares the number 1 with the cool-down, while an unknown mail has 0 to
    // itself.
    EXPECT_EQ(client->Expect("ErrorResendingTheEmail"), Json::array({1}));
}

}  // namespace
}  // namespace cr::hub::test
