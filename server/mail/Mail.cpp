/*
 * Builds the confirmation mail with CRLF line ends in its body, leaving the message headers and
 * the encoding of the subject to the mailer.
 */
#include "mail/Mail.h"

namespace cr::hub {

Mail ConfirmationMail(const std::string& to, const std::string& nicename, int code) {
    Mail mail;
    mail.to = to;
    mail.subject = "Caseroll: код подтверждения";
    mail.body = "Здравствуйте, " + nicename +
                "!\r\n\r\nВаш код подтверждения: " + std::to_string(code) +
                "\r\n\r\nВведите его в игре, чтобы подтвердить адрес. Код действует 24 часа.\r\n";
    return mail;
}

}  // namespace cr::hub
