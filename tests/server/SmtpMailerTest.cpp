/*
 * Sends mail through the SMTP client to a local Python sink and reads back the file the sink
 * wrote, then checks how failures are reported. A server that cannot be reached makes Send return
 * false, while a malformed URL already throws in the constructor.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mail/SmtpMailer.h"

namespace cr::hub {
namespace {

namespace fs = std::filesystem;

// The SMTP sink runs on the system's Python, where python3-aiosmtpd is installed.
constexpr const char* kPython = "/usr/bin/python3";

TEST(SmtpMailerTest, HandsTheMailToTheServerWhole) {
    if (std::system((std::string(kPython) + " -c 'import aiosmtpd' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/setup.sh installs it)";
    }
    // The process id in the name keeps runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("smtp-sink-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path sink = fs::path(CASEROLL_TESTS_DIR) / "server" / "smtp_sink.py";
    std::string command = std::string(kPython) + " " + sink.string() + " " + dir.string() + " 1 20";
    FILE* server = popen(command.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char port[16] = {};
    // This read blocks until the sink has printed its port, which the mailer's URL needs.
    ASSERT_NE(std::fgets(port, sizeof port, server), nullptr);

    // fgets keeps the newline, so the last character is dropped from the port.
    SmtpMailer mailer("smtp://127.0.0.1:" + std::string(port, std::strlen(port) - 1),
                      "hub@example.com");
    Mail mail = ConfirmationMail("player@example.com", "Игрок", 654321);
    // A line of one dot ends the DATA section unless it is stuffed.
    mail.body += ".\r\n.after the dot\r\n";
    EXPECT_TRUE(mailer.Send(mail));
    // pclose waits for the sink to exit, so its file is finished before it is opened below.
    pclose(server);

    std::ifstream in(dir / "1.eml", std::ios::binary);
    std::stringstream received;
    received << in.rdbuf();
    std::string text = received.str();
    EXPECT_NE(text.find("X-Envelope-From: hub@example.com"), std::string::npos) << text;
    EXPECT_NE(text.find("X-Envelope-To: player@example.com"), std::string::npos) << text;
    // This prefix marks a Base64-encoded UTF-8 header, needed because mail headers are otherwise
    // plain ASCII.
    EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos) << text;
    EXPECT_NE(text.find("654321"), std::string::npos) << text;
    // Finding this text shows that the lone dot before it did not end the mail early, and that the
    // leading dot arrived single.
    EXPECT_NE(text.find("\r\n.after the dot\r\n"), std::string::npos) << text;
    fs::remove_all(dir);
}

TEST(SmtpMailerTest, UnreachableServerIsAFailureNotACrash) {
    SmtpMailer mailer("smtp://127.0.0.1:1", "hub@example.com");
    EXPECT_FALSE(mailer.Send(ConfirmationMail("player@example.com", "Player", 123456)));
    for (const char* bad : {"http://host", "smtp://", "smtp://host:port"}) {
        EXPECT_THROW(SmtpMailer(bad, "hub@example.com"), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace cr::hub
