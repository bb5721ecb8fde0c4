#pragma once

#include "online/models/IUserAuthorization.h"

namespace cr {

struct IUserRegistration : IUserAuthorization {
    Text Password2;
    Text Nicename;
};

}  // namespace cr
