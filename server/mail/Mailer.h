#pragma once

#include "mail/Mail.h"

namespace cr::hub {

// Delivers mail; may block for the length of one delivery. Safe from any thread.
class Mailer {
public:
    virtual ~Mailer() = default;
    // False when the mail could not be handed on; the reason is logged.
    virtual bool Send(const Mail& mail) = 0;
};

}  // namespace cr::hub
