#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/KeyboardFocus.h"

namespace cr {

class Frontend;
class GameObject;

// Drives the game from a script, one command a line, between frames of a fixed step:
//   wait SECONDS | click TARGET | type TARGET TEXT | slide TARGET VALUE
//   expect TARGET PROPERTY VALUE | dump | screenshot FILE | quit
//   drag DX: a held pointer moves DX canvas units sideways (negative: left) over a few frames
// TARGET is a path from the scene root ("/Canvas/Top/Balance") or the exact label of an active
// button (the first in tree order); a target with spaces may be written in double quotes.
// Lines that are empty or start with '#' are skipped.
class ScriptRunner {
public:
    static constexpr double kFrameStep = 1.0 / 60.0;
    enum Exit { kOk = 0, kExpectationFailed = 1, kScriptError = 2 };

    ScriptRunner(Frontend& frontend, std::ostream& out, std::ostream& err)
        : frontend_(frontend), out_(out), err_(err) {}

    Exit Run(const std::string& script, const std::string& scriptName);

private:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
    };
    bool Parse(const std::string& script, std::vector<Command>& commands);
    Exit Execute(const Command& command, bool& quit);
    GameObject* Resolve(const std::string& target) const;
    Exit Fail(const Command& command, const std::string& why, Exit code);

    Frontend& frontend_;
    std::ostream& out_;
    std::ostream& err_;
    std::string name_;
    std::optional<KeyboardFocus> keys_;
};

}  // namespace cr
