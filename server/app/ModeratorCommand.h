#pragma once

#include "app/HubOptions.h"

namespace cr::hub {

// True when the command line asks for rank changes instead of serving.
bool HasModeratorCommand(const HubOptions& options);
// Grants and takes the chat moderator rank in the store, for an operator at the command line:
// the rank lives only in the store, and no client can change it. Returns the exit code; every
// address that names no account is reported.
int RunModeratorCommand(const HubOptions& options);

}  // namespace cr::hub
