// The hub protocol codec both sides share: records, handshake and messages, and what a hostile
// or broken peer may send.
#include "signalr/HubProtocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace cr::signalr {
namespace {

// Takes out every complete record and leaves an unfinished tail in the reader, where Pending()
// counts it.
std::vector<std::string> Drain(RecordReader& reader) {
    std::vector<std::string> records;
    while (auto record = reader.Next()) records.push_back(*record);
    return records;
}

TEST(RecordReader, RecordsSpanFramesAndFramesHoldSeveralRecords) {
    RecordReader reader;
    reader.Append("{\"type\":6}\x1e{\"ty");
    EXPECT_EQ(Drain(reader), std::vector<std::string>{"{\"type\":6}"});
    // The four bytes held back are the brace, the quote, t and y that begin the second record.
    EXPECT_EQ(reader.Pending(), 4u);
    // The rest of the record completes it, and the separator straight after it yields an empty
    // record rather than being skipped.
    reader.Append("pe\":7}\x1e\x1e");
    EXPECT_EQ(Drain(reader), (std::vector<std::string>{"{\"type\":7}", ""}));
    EXPECT_EQ(reader.Pending(), 0u);
}

TEST(HubProtocol, WrittenMessagesReadBack) {
    std::string error;
    std::string record = Invocation("GetMessage", Json::array({1, "two"}));
    ASSERT_EQ(record.back(), kRecordSeparator);
    // Writers end a record with the separator, while ParseMessage takes the text without it, as
    // RecordReader hands it out.
    record.pop_back();
    auto invocation = ParseMessage(record, error);
    ASSERT_TRUE(invocation) << error;
    EXPECT_EQ(invocation->type, static_cast<int>(MessageType::Invocation));
    EXPECT_EQ(invocation->target, "GetMessage");
    EXPECT_EQ(invocation->arguments, Json::array({1, "two"}));
    EXPECT_FALSE(invocation->invocationId);

    // These compare the whole text, so the order of the members is fixed as well, and an absent
    // error is left out rather than written as null.
    EXPECT_EQ(Completion("7", std::nullopt), "{\"type\":3,\"invocationId\":\"7\"}\x1e");
    EXPECT_EQ(Completion("7", "no"), "{\"type\":3,\"invocationId\":\"7\",\"error\":\"no\"}\x1e");
    EXPECT_EQ(Ping(), "{\"type\":6}\x1e");
    EXPECT_EQ(Close(), "{\"type\":7}\x1e");
    EXPECT_EQ(Close("bye", false), "{\"type\":7,\"error\":\"bye\",\"allowReconnect\":false}\x1e");
}

TEST(HubProtocol, InvocationWrittenInPlaceIsTheSameRecord) {
    std::string record = "kept";
    // The record is appended to what the string already holds, so "kept" has to survive. The quote
    // inside the target checks that the name is escaped as in Invocation().
    OpenInvocation(record, "Update\"Info");
    // The arguments go in as bare JSON separated by commas; the brackets around them come from the
    // opening and closing calls.
    record += R"({"a":1},2)";
    CloseInvocation(record);
    EXPECT_EQ(record, "kept" + Invocation("Update\"Info", Json::array({{{"a", 1}}, 2})));
}

TEST(HubProtocol, BrokenUtf8IsReplacedNotThrown) {
    // The byte 0xff cannot occur in UTF-8. It has to come out as U+FFFD, whose encoding is the
    // three bytes looked for below.
    std::string record = Invocation("SendMessage", Json::array({std::string("a\xff")}));
    EXPECT_NE(record.find("a\xef\xbf\xbd"), std::string::npos);
}

TEST(HubProtocol, MessagesReadWithTheirIdAndError) {
    struct Case {
        std::string record;
        int type;
        std::optional<std::string> invocationId;
        std::optional<std::string> error;
    };
    // An error that is not a string is dropped and the message still read, whereas a wrong
    // invocationId refuses the message in the next test. Unknown types such as 99 and extra
    // members are let through, so the caller has to decide what to do with a type it does not
    // know.
    const std::vector<Case> cases = {
        {R"({"type":6})", 6, std::nullopt, std::nullopt},
        {R"({"type":7,"error":"gone"})", 7, std::nullopt, "gone"},
        {R"({"type":7,"error":5})", 7, std::nullopt, std::nullopt},
        {R"({"type":1,"target":"A","arguments":[],"invocationId":"3","extra":{}})", 1, "3",
         std::nullopt},
        {R"({"type":99})", 99, std::nullopt, std::nullopt},
        {R"({"type":2,"invocationId":"1","item":1})", 2, "1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::string error;
        auto message = ParseMessage(c.record, error);
        ASSERT_TRUE(message) << error;
        EXPECT_EQ(message->type, c.type);
        EXPECT_EQ(message->invocationId, c.invocationId);
        EXPECT_EQ(message->error, c.error);
    }
}

TEST(HubProtocol, MalformedMessagesRefusedWithTheReason) {
    // One character over the limit, the shortest id that must be refused for its length.
    const std::string longId(kMaxInvocationId + 1, 'i');
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits and so pass for an
    // invocation. Type 4 needs a target just as type 1 does, and the length of an invocationId is
    // checked on a type 3 message too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "message is not a JSON object"},
        {"[1,2]", "message is not a JSON object"},
        {"", "message is not a JSON object"},
        {R"({"target":"A"})", "message has no integer type"},
        {R"({"type":"1"})", "message has no integer type"},
        {R"({"type":1.5})", "message has no integer type"},
        {R"({"type":4294967297})", "message has no integer type"},
        {R"({"type":1,"arguments":[]})", "invocation has no target"},
        {R"({"type":4,"target":7,"arguments":[]})", "invocation has no target"},
        {R"({"type":1,"target":"A"})", "invocation has no argument array"},
        {R"({"type":1,"target":"A","arguments":{}})", "invocation has no argument array"},
        {R"({"type":1,"target":"A","arguments":[],"invocationId":3})",
         "invocationId is not a short string"},
        {R"({"type":3,"invocationId":")" + longId + "\"}", "invocationId is not a short string"},
    };
    for (const auto& [record, reason] : cases) {
        SCOPED_TRACE(record);
        std::string error;
        EXPECT_FALSE(ParseMessage(record, error));
        // The reason is compared word for word, so rewording one in the parser means changing it
        // here.
        EXPECT_EQ(error, reason);
    }
}

TEST(HubProtocol, HandshakeBothSides) {
    std::string request = HandshakeRequestRecord();
    ASSERT_EQ(request.back(), kRecordSeparator);
    request.pop_back();
    std::string error;
    auto read = ParseHandshake(request, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->protocol, "json");
    EXPECT_EQ(read->version, 1);

    // A missing member, one of the wrong type, text that is not JSON and JSON that is not an
    // object all give the same error.
    for (const char* bad : {"{}", R"({"protocol":"json"})", R"({"protocol":1,"version":1})",
                            R"({"protocol":"json","version":"1"})", "nope", "[]"}) {
        SCOPED_TRACE(bad);
        // Cleared on each round, so that the text left by the previous bad request cannot satisfy
        // the check.
        error.clear();
        EXPECT_FALSE(ParseHandshake(bad, error));
        EXPECT_EQ(error, "Handshake request is invalid.");
    }

    EXPECT_EQ(HandshakeResponse(std::nullopt), "{}\x1e");
    EXPECT_EQ(HandshakeResponse("no"), "{\"error\":\"no\"}\x1e");
    // An empty result means the handshake succeeded, and a null error counts as none. Any other
    // error value is a failure even when it is not a string: 3 is put into the message as its JSON
    // text.
    EXPECT_EQ(HandshakeResponseError("{}"), "");
    EXPECT_EQ(HandshakeResponseError(R"({"error":null})"), "");
    EXPECT_EQ(HandshakeResponseError(R"({"error":"old"})"), "Server returned handshake error: old");
    EXPECT_EQ(HandshakeResponseError(R"({"error":3})"), "Server returned handshake error: 3");
    EXPECT_EQ(HandshakeResponseError("{"), "Error parsing handshake response: not valid JSON");
    EXPECT_EQ(HandshakeResponseError("[]"), "Error parsing handshake response: not a JSON object");
}

}  // namespace
}  // namespace cr::signalr
