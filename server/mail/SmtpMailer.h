#pragma once

#include <string>

#include "mail/Mailer.h"

namespace cr::hub {

// Hands each mail to an SMTP server (plain SMTP on the given port, no login): for a relay on
// the same machine or network. Each mail is one short conversation, bounded by a timeout.
class SmtpMailer : public Mailer {
public:
    // url: "smtp://HOST[:PORT]"; throws std::runtime_error when it does not read as one.
    SmtpMailer(const std::string& url, std::string from);

    bool Send(const Mail& mail) override;

private:
    std::string host_;
    std::string port_ = "25";
    std::string from_;
};

}  // namespace cr::hub
