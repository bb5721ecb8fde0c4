/*
 * Puts two registered players in the hub's chat room and checks who receives each line, refusal
 * and ban. A test sends through Say or a direct call, then reads what reaches both connections;
 * Quiet covers the cases where nothing may arrive. Time is the fixture's now_, moved by hand past
 * the flood limit or through a ban. The moderator rank is not given over a connection but by a
 * command run on the hub's own store.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "app/ModeratorCommand.h"
#include "hub/ChatRules.h"

namespace cr::hub::test {
namespace {

// Two players in the room: Anna and Boris.
class ChatTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // A skip in the base set-up returns only from the base, so without this check the players
        // would try to connect with no hub to reach.
        if (IsSkipped()) return;
        anna_ = Connect();
        boris_ = Connect();
        annaUser_ = Register(*anna_, "anna@example.com", "Anna");
        borisUser_ = Register(*boris_, "boris@example.com", "Boris");
    }

    // What the game sends: the message with the sender's profile as the client has it.
    static Json Message(const Json& user, const std::string& text) {
        // Works on a copy: the saved profile must keep its Password, which the ban tests send as
        // the credential.
        Json chat = user;
        chat.erase("Mail");
        chat.erase("Password");
        chat.erase("Kod");
        chat["Messages"] = text;
        return Json::array({chat});
    }
    void Say(HubTestClient& client, const Json& user, const std::string& text) {
        // Past the flood limit of the last line. Moved before sending: the hub reads the clock
        // when it gets round to the message, which may be after a later move.
        now_ += 10;
        client.Send("SendMessage", Message(user, text));
    }
    void MakeModerator(const std::string& mail, bool grant = true) {
        HubOptions command;
        // The command works on the store the running hub uses, so a rank given or taken here
        // counts for players already connected, with no restart.
        command.store = hub_->Options().store;
        (grant ? command.grantModerator : command.revokeModerator).push_back(mail);
        ASSERT_EQ(RunModeratorCommand(command), 0);
    }
    static Json Ban(const std::string& mail, const std::string& password, int id, int seconds) {
        return Json::array({Json{
            {"Mail", mail}, {"Password", password}, {"UserBanId", id}, {"SecondsBan", seconds}}});
    }
    // The text of the next refusal the client gets.
    static std::string Refusal(HubTestClient& client) {
        return client.Expect("ErrorSendMessage")[0].get<std::string>();
    }

    std::unique_ptr<HubTestClient> anna_, boris_;
    Json annaUser_, borisUser_;
};

TEST_F(ChatTest, AMessageReachesEveryPlayerTheSenderIncludedWithTheStoresProfile) {
    auto anonymous = Connect();  // connected, not logged in: not in the room
    Json forged = annaUser_;
    forged["Nicename"] = "Admin";
    // The forged ranks go in as text under Status, and the real UserStatus is removed, so the
    // claim is the only one in the message. The name, ranks and experience checked below can then
    // only be right if the hub takes them from its store.
    forged["Status"] = R"({"Vip":0,"SuperVip":0,"Moderation":true,"Administration":true})";
    forged.erase("UserStatus");
    forged["Xp"] = 999999;
    Say(*anna_, forged, "Привет всем <sprite index=3>");

    for (auto* client : {anna_.get(), boris_.get()}) {
        Json chat = client->Expect("GetMessage")[0];
        EXPECT_EQ(chat["Messages"], "Привет всем <sprite index=3>");
        EXPECT_EQ(chat["Id"], annaUser_["Id"]);
        EXPECT_EQ(chat["Nicename"], "Anna");
        EXPECT_EQ(chat["Xp"], 0);
        EXPECT_EQ(chat["UserStatus"]["Administration"], false);
        EXPECT_EQ(chat["UserStatus"]["Moderation"], false);
        EXPECT_EQ(chat["Pin"], annaUser_["Pin"]);
        EXPECT_FALSE(chat.contains("Password") || chat.contains("Mail"));
    }
    // Checked after both players have the line, so a copy meant for this connection would have
    // been sent by then too.
    EXPECT_TRUE(anonymous->Quiet(200ms));
}

// A line is written once for the whole room; its sender still gets it before the completion of
// the call that sent it, and everyone gets the lines in the order they were said.
TEST_F(ChatTest, LinesComeInOrderAndTheSendersOwnBeforeItsCompletion) {
    const std::vector<std::string> lines = {"alpha", "bravo", "charlie", "delta", "echo"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        now_ += 10;
        // Written by hand to choose the invocationId, which the completion must repeat. It goes
        // round Say, so the clock is moved here for each line, and the record needs its closing
        // separator byte.
        anna_->SendText(CompactText(Json{{"type", 1},
                                         {"invocationId", std::to_string(i)},
                                         {"target", "SendMessage"},
                                         {"arguments", Message(annaUser_, lines[i])}}) +
                        '\x1e');
        // Takes the very next message other than a ping, so a completion that overtook the line
        // fails here.
        auto own = anna_->NextNonPing();
        ASSERT_TRUE(own);
        ASSERT_EQ((*own)["target"], "GetMessage") << "line " << i;
        EXPECT_EQ((*own)["arguments"][0]["Messages"], lines[i]);
        auto completion = anna_->NextNonPing();
        ASSERT_TRUE(completion);
        EXPECT_EQ((*completion)["type"], 3);
        EXPECT_EQ((*completion)["invocationId"], std::to_string(i));
    }
    // Boris reads only after all five lines were said, so they have to have been kept in order for
    // him.
    for (const auto& line : lines) {
        EXPECT_EQ(boris_->Expect("GetMessage")[0]["Messages"], line);
    }
}

TEST_F(ChatTest, AMessageInAnotherPlayersNameReachesNobody) {
    Json asBoris = annaUser_;
    asBoris["Id"] = borisUser_["Id"];
    Say(*anna_, asBoris, "я Борис");
    // The second attempt comes from a connection with no login at all, while the first came from
    // one logged in as somebody else.
    auto outsider = Connect();
    Say(*outsider, borisUser_, "я тоже Борис");
    EXPECT_TRUE(anna_->Quiet(200ms));
    EXPECT_TRUE(boris_->Quiet(200ms));
}

TEST_F(ChatTest, RefusedMessagesTellTheSenderOnlyAndEndInTheSecondsToWait) {
    // One character over the limit. The cases also hold a line of exactly the limit, which passes,
    // and the same line with a smiley added, which does not: a smiley is no way past the limit.
    const std::string tooLong(ChatRules::kMaxCharacters + 1, 'a');
    struct Case {
        std::string text;
        bool accepted;
    } cases[] = {
        {"ok", true},
        {" a ", false},
        {"  ", false},
        {"<sprite index=15>", true},
        {"<3 и 2>1", true},
        {std::string(ChatRules::kMaxCharacters, 'b'), true},
        {tooLong, false},
        {std::string(ChatRules::kMaxCharacters, 'b') + "<sprite index=1>", false},
        {"<color=red>Admin</color>", false},
        {"я <sprite=\"Status\" index=2>", false},
        {"смайл <sprite index=16>", false},
        {"<b>жирно</b>", false},
        {"a < b > c", true},
        {"две\nстроки", false},
    };
    for (const auto& c : cases) {
        // Say moves the clock on by 10 each time, so a refusal here is about the text and never
        // about sending too fast.
        Say(*anna_, annaUser_, c.text);
        if (c.accepted) {
            EXPECT_EQ(boris_->Expect("GetMessage")[0]["Messages"], c.text);
            // Takes Anna's own copy off her connection, so it is not left among the messages read
            // for later cases.
            anna_->Expect("GetMessage");
        } else {
            std::string refusal = Refusal(*anna_);
            // The number closing a refusal is the seconds to wait; 0 means that waiting would not
            // help this text.
            EXPECT_TRUE(refusal.ends_with(" 0")) << c.text << ": " << refusal;
            EXPECT_TRUE(boris_->Quiet(100ms)) << c.text;
        }
    }

    // Two in a row within the interval: the second waits.
    anna_->Send("SendMessage", Message(annaUser_, "раз"));
    // Sent directly and not through Say, so the clock has not moved and the whole interval of 2
    // seconds is still to wait.
    anna_->Send("SendMessage", Message(annaUser_, "два"));
    EXPECT_EQ(boris_->Expect("GetMessage")[0]["Messages"], "раз");
    EXPECT_TRUE(Refusal(*anna_).ends_with(" 2"));
    EXPECT_TRUE(boris_->Quiet(100ms));
}

TEST_F(ChatTest, AModeratorBansAPlayerUntilTheTimeRunsOutAndTheBanOutlivesARestart) {
    MakeModerator("Anna@Example.com ");
    anna_->Send("UserChatBan",
                Ban("anna@example.com", annaUser_["Password"], borisUser_["Id"], 120));
    EXPECT_EQ(boris_->Expect("UserChatBan")[0], "Модератор заблокировал вас в чате на 120 секунд.");
    EXPECT_TRUE(anna_->Quiet(100ms));

    // 20 of the 120 seconds pass, so the refusal must name the 100 that are left.
    now_ += 20;
    boris_->Send("SendMessage", Message(borisUser_, "за что?"));
    EXPECT_EQ(Refusal(*boris_), "Вы заблокированы в чате. Писать можно будет через 100");
    EXPECT_TRUE(anna_->Quiet(100ms));

    RestartHub();
    boris_ = Connect();
    Json boris = Login(*boris_, "boris@example.com");
    // ChatBlocking is the moment the ban ends, not a length of time. The clock has stood still
    // over the restart, so the end is still 100 seconds ahead.
    EXPECT_EQ(boris["ChatBlocking"], now_.load() + 100);
    boris_->Send("SendMessage", Message(boris, "всё ещё?"));
    EXPECT_TRUE(Refusal(*boris_).ends_with(" 100"));

    // Brings the clock exactly to the end of the ban, and at that second the player may already
    // write.
    now_ += 100;
    boris_->Send("SendMessage", Message(boris, "свободен"));
    EXPECT_EQ(boris_->Expect("GetMessage")[0]["Messages"], "свободен");
}

TEST_F(ChatTest, ABanIsRefusedWithoutTheModeratorRankOrTheRightCredentials) {
    const int boris = borisUser_["Id"];
    // The Password in the profile a player got at registration serves as the credential of a ban
    // request.
    const std::string session = annaUser_["Password"];
    // Not a moderator.
    anna_->Send("UserChatBan", Ban("anna@example.com", session, boris, 60));
    // A moderator's address with someone else's credential, and a wrong password.
    MakeModerator("boris@example.com");
    anna_->Send("UserChatBan", Ban("boris@example.com", session, boris, 60));
    anna_->Send("UserChatBan", Ban("boris@example.com", "wrong password", boris, 60));
    // The rank taken away again.
    MakeModerator("anna@example.com");
    // Granted first and then revoked, so this tries an account that did hold the rank and not one
    // that never had it.
    MakeModerator("anna@example.com", false);
    anna_->Send("UserChatBan", Ban("anna@example.com", session, boris, 60));
    // A moderator's real credentials, but on another player's connection.
    anna_->Send("UserChatBan",
                Ban("boris@example.com", borisUser_["Password"], annaUser_["Id"], 60));
    // A moderator asking for a ban of no time.
    boris_->Send("UserChatBan",
                 Ban("boris@example.com", borisUser_["Password"], annaUser_["Id"], 0));
    // A refused ban gets no answer, so the requests are sent in a row and the silence is checked
    // once for all of them. A ban that went through would have sent its notice to the banned
    // player.
    EXPECT_TRUE(boris_->Quiet(300ms));
    EXPECT_TRUE(anna_->Quiet(100ms));

    // Boris was the target of most requests above; his line getting through shows that no ban was
    // quietly stored either.
    Say(*boris_, borisUser_, "всё ещё пишу");
    EXPECT_EQ(anna_->Expect("GetMessage")[0]["Messages"], "всё ещё пишу");
}

TEST_F(ChatTest, TheModeratorCommandNamesAnUnknownAddress) {
    HubOptions command;
    command.store = hub_->Options().store;
    command.grantModerator = {"nobody@example.com"};
    // The exit code is the only sign of failure checked: 1 for an address with no account, against
    // the 0 that MakeModerator requires.
    EXPECT_EQ(RunModeratorCommand(command), 1);
}

}  // namespace
}  // namespace cr::hub::test
