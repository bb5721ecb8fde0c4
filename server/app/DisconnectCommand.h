#pragma once

namespace cr::hub {

// `caseroll-hub disconnect [--data-dir DIR | --store URL] --redis URL MAIL [--notice TEXT]`:
// ends the connections of one player on every node of a cluster. Each node that holds one
// sends it "Disconnect" with the notice (the game shows it with its update panel) and closes
// it; the player may log in again. It reaches the nodes through their backplane, so a hub
// alone is out of its reach. Returns the exit code.
int RunDisconnectCommand(int argc, char** argv);

}  // namespace cr::hub
