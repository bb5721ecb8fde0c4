#pragma once

#include "online/models/Json.h"

namespace cr {

// The credentials part shared by the account requests and the user record. The shared views
// of the wire records are plain bases holding their properties.
struct IUserAuthorization {
    WireText Mail;
    WireText Password;
};

}  // namespace cr
