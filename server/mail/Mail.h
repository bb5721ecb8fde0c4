#pragma once

#include <string>

namespace cr::hub {

struct Mail {
    std::string to;
    std::string subject;
    std::string body;
};

// The mail that carries a confirmation code.
Mail ConfirmationMail(const std::string& to, const std::string& nicename, int code);

}  // namespace cr::hub
