#pragma once

#include <optional>
#include <string>

namespace cr {

// The promo code server's reply record; its member names are the JSON names.
struct Promo {
    bool error = false;
    std::string errorText;
    int id = 0;
    std::string promo_kod;
    int amount = 0;
    int quantity = 0;

    // The reply body: six bytes to skip, then the JSON of a Promo with every '"' written as
    // '+'. Nothing when it is shorter or does not read as a Promo.
    static std::optional<Promo> FromReply(const std::string& body);
};

// Upper case of a typed code: Latin and Russian letters, the rest as it is.
std::string UpperCode(const std::string& utf8);

}  // namespace cr
