/*
 * Opens a new connection for each mail and runs one SMTP dialogue over it in lockstep: a command
 * goes out, and its reply code must match before the next one follows. An unexpected code, a short
 * reply or a socket error is thrown out of the conversation, and Send turns it into a log line and
 * false. Between mails only the configured host, port and sender are kept, so concurrent sends
 * share no connection.
 */
#include "mail/SmtpMailer.h"

#include <sodium.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <istream>
#include <stdexcept>

#include "log/Log.h"

namespace cr::hub {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr int kTimeoutSeconds = 20;

// A header value outside ASCII, as RFC 2047 wants it.
std::string EncodedWord(const std::string& text) {
    // The standard alphabet with padding, which the "B" encoding of a header expects.
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length sodium gives includes a terminating NUL, which the resize below cuts off: 2 bytes
    // of text need 5 here and leave 4.
    std::string out(sodium_base64_ENCODED_LEN(text.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), variant);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return "=?UTF-8?B?" + out + "?=";
}

// Lines that start with a dot get another, so none ends the DATA section early.
std::string DotStuffed(const std::string& body) {
    std::string out;
    // True at the start, so a dot that opens the body is doubled too: ".a\r\n.b" becomes
    // "..a\r\n..b\r\n".
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    // The body must end in CRLF so that the single dot Send puts after it stands on a line of its
    // own. An empty body becomes one CRLF.
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

// One dialogue with the server. It owns the socket, so leaving Send by any path, an exception
// included, closes the connection.
class Conversation {
public:
    Conversation(asio::io_context& io) : socket_(io) {}

    void Open(const std::string& host, const std::string& port) {
        tcp::resolver resolver(socket_.get_executor());
        // Tries the resolved addresses in turn until one accepts, and throws if none does.
        asio::connect(socket_, resolver.resolve(host, port));
        timeval timeout{kTimeoutSeconds, 0};
        setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(socket_.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // In SMTP the server speaks first, so nothing may be sent before its greeting has been
        // read.
        Expect(220, "greeting");
    }

    void Say(const std::string& line, int expected, const char* step) {
        asio::write(socket_, asio::buffer(line + "\r\n"));
        Expect(expected, step);
    }

private:
    // Reads one reply, with its continuation lines, and checks its code.
    void Expect(int expected, const char* step) {
        for (;;) {
            asio::read_until(socket_, input_, "\r\n");
            // Reading through the stream takes one line out of input_. Bytes that read_until
            // fetched beyond it stay there for the next round or the next call.
            std::istream stream(&input_);
            std::string line;
            std::getline(stream, line);
            if (line.size() < 3) throw std::runtime_error(std::string(step) + ": short reply");
            // "250-SIZE" announces more lines, "250 OK" is the last. A bare "250" arrives as
            // "250\r", because getline drops only the newline, and so counts as last too.
            if (line.size() > 3 && line[3] == '-') continue;
            if (std::atoi(line.substr(0, 3).c_str()) != expected) {
                throw std::runtime_error(std::string(step) + ": " + line.substr(0, 3));
            }
            return;
        }
    }

    tcp::socket socket_;
    // Must live as long as the socket: one read may bring in several reply lines.
    asio::streambuf input_;
};

}  // namespace

SmtpMailer::SmtpMailer(const std::string& url, std::string from) : from_(std::move(from)) {
    const std::string scheme = "smtp://";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (url.rfind(scheme, 0) != 0) throw std::runtime_error("--smtp: expected smtp://HOST[:PORT]");
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    auto colon = rest.rfind(':');
    host_ = rest.substr(0, colon);
    if (colon != std::string::npos) port_ = rest.substr(colon + 1);
    if (host_.empty() || port_.empty() ||
        port_.find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("--smtp: expected smtp://HOST[:PORT]");
    }
}

bool SmtpMailer::Send(const Mail& mail) {
    try {
        // Never run: the conversation uses blocking calls only, and the sockets merely need a
        // context to belong to.
        asio::io_context io;
        Conversation smtp(io);
        smtp.Open(host_, port_);
        smtp.Say("EHLO caseroll-hub", 250, "EHLO");
        smtp.Say("MAIL FROM:<" + from_ + ">", 250, "MAIL FROM");
        smtp.Say("RCPT TO:<" + mail.to + ">", 250, "RCPT TO");
        smtp.Say("DATA", 354, "DATA");
        // Headers, an empty line, the stuffed body and the final dot go out as one "line"; Say
        // adds the CRLF that completes the end mark.
        smtp.Say("From: " + from_ + "\r\nTo: " + mail.to +
                     "\r\nSubject: " + EncodedWord(mail.subject) +
                     "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                     "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                     DotStuffed(mail.body) + ".",
                 250, "message");
        // The mail is accepted now; a lost goodbye changes nothing.
        try {
            smtp.Say("QUIT", 221, "QUIT");
        } catch (const std::exception&) {
        }
    } catch (const boost::system::system_error& e) {
        Log::Error("mail for " + mail.to + " not sent by " + host_ + ":" + port_ + ": " +
                   e.code().message());
        return false;
    } catch (const std::exception& e) {
        Log::Error("mail for " + mail.to + " not sent by " + host_ + ":" + port_ + ": " + e.what());
        return false;
    }
    Log::Info("mail for " + mail.to + " handed to " + host_ + ":" + port_);
    return true;
}

}  // namespace cr::hub
