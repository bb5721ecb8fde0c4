/*
 * Adds a second password and a nickname to the credentials.
 */
#pragma once

#include "online/models/IUserAuthorization.h"

namespace cr {

struct IUserRegistration : IUserAuthorization {
    WireText Password2;
    WireText Nicename;
};

}  // namespace cr
