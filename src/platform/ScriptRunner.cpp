/*
 * Runs a test script in two passes: the whole text is parsed into commands first, so a malformed
 * line is reported before any command has run, then the commands execute in order until one fails,
 * "quit" is reached or the list ends. "wait" and "drag" advance frames; "click", "type" and
 * "slide" act on a widget at once and run no frame themselves, so a script adds a "wait" when it
 * needs frames to pass. Dumps go to out_, errors to err_ with the script's name and line, and the
 * exit code tells a failed expectation from a script error.
 */
#include "platform/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Frontend.h"
#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // getline leaves the '\r' of a Windows line end on the line; it is dropped here so that it
    // can't become part of an argument.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word, or a double-quoted phrase.
std::string TakeWord(std::string_view& rest) {
    // Consumes from `rest`: with "Big Win" text (quotes included) the word is Big Win and `rest`
    // keeps " text". With nothing left the word is empty, which Parse reports as a missing
    // argument.
    rest = Trim(rest);
    std::string word;
    if (!rest.empty() && rest.front() == '"') {
        auto close = rest.find('"', 1);
        if (close != std::string_view::npos) {
            word = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
            return word;
        }
    }
    // A quote that is not closed also lands here and stays part of a plain word.
    auto end = rest.find_first_of(" \t");
    word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return word;
}

// Words the verb takes before the free text that ends its line.
struct Shape {
    // Parse matches this exactly, case included.
    const char* verb;
    int words;      // leading words
    bool restText;  // the rest of the line is one more argument
};
// Execute indexes args without checking, relying on Parse to deliver `words` arguments plus one if
// restText is set. A new verb needs a row here and a branch in Execute, placed before the target
// lookup if it takes no target.
constexpr Shape kShapes[] = {
    {"wait", 1, false},  {"click", 0, true}, {"type", 1, true},       {"expect", 2, true},
    {"slide", 2, false}, {"dump", 0, false}, {"screenshot", 0, true}, {"quit", 0, false},
    {"drag", 1, false},  {"key", 1, false},
};
// A scripted drag spreads over this many frames, as a hand would.
constexpr int kDragFrames = 10;

// The whole text must be a number: "1.5" passes, "1.5s" fails because ptr stops before the end.
// from_chars also reads "inf" and "nan", which the last two tests turn away.
bool ParseNonNegative(const std::string& text, double& seconds) {
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && seconds >= 0 && std::isfinite(seconds);
}

}  // namespace

// Hands `code` back so that a caller can report and return in one statement.
ScriptRunner::Exit ScriptRunner::Fail(const Command& command, const std::string& why, Exit code) {
    err_ << name_ << ":" << command.line << ": " << command.verb << ": " << why << '\n';
    return code;
}

bool ScriptRunner::Parse(const std::string& script, std::vector<Command>& commands) {
    std::istringstream in(script);
    std::string raw;
    // Skipped lines are counted too, so reported numbers match the script text.
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string_view rest = Trim(raw);
        if (rest.empty() || rest.front() == '#') continue;
        Command c{line, TakeWord(rest), {}};
        const Shape* shape = nullptr;
        for (auto& s : kShapes)
            if (c.verb == s.verb) shape = &s;
        if (!shape) {
            err_ << name_ << ":" << line << ": unknown command \"" << c.verb << "\"\n";
            return false;
        }
        // click's target is the whole rest of the line unless quoted.
        if (shape->restText && shape->words == 0 && !Trim(rest).empty() &&
            Trim(rest).front() == '"')
            c.args.push_back(TakeWord(rest));
        // A quoted click or screenshot argument has been taken by now, so args holds one entry
        // against words = 0 and anything after the closing quote is refused as unexpected.
        // Unquoted, args is still empty and the rest of the line becomes the argument, spaces
        // included.
        for (int i = 0; i < shape->words; ++i) c.args.push_back(TakeWord(rest));
        if (shape->restText && (c.args.size() == static_cast<std::size_t>(shape->words)))
            c.args.emplace_back(Trim(rest));
        else if (!Trim(rest).empty()) {
            err_ << name_ << ":" << line << ": " << c.verb << ": unexpected \"" << Trim(rest)
                 << "\"\n";
            return false;
        }
        // Only the text of "type" may be empty, which lets a script clear a field; an "expect"
        // without a value is an error.
        bool missing = false;
        for (std::size_t i = 0; i < c.args.size(); ++i)
            if (c.args[i].empty() && !(c.verb == "type" && i == 1)) missing = true;
        if (missing) {
            err_ << name_ << ":" << line << ": " << c.verb << ": missing argument\n";
            return false;
        }
        commands.push_back(std::move(c));
    }
    return true;
}

ScriptRunner::Exit ScriptRunner::Run(const std::string& script, const std::string& scriptName) {
    name_ = scriptName;
    std::vector<Command> commands;
    if (!Parse(script, commands)) return kScriptError;
    for (auto& c : commands) {
        bool quit = false;
        if (Exit e = Execute(c, quit); e != kOk) return e;
        if (quit) break;
    }
    return kOk;
}

// A leading '/' selects the path lookup; anything else is compared with button labels. Hidden
// buttons are passed over only in the label search, so "click" and "slide" check for a hidden
// object themselves.
GameObject* ScriptRunner::Resolve(const std::string& target) const {
    Scene& scene = frontend_.scene();
    if (!target.empty() && target.front() == '/') return scene.Find(target);
    for (Button* b : scene.root().GetComponentsInChildren<Button>()) {
        if (!b->gameObject().activeInHierarchy()) continue;
        if (Text* label = b->Label(); label && label->text() == target) return &b->gameObject();
    }
    return nullptr;
}

ScriptRunner::Exit ScriptRunner::Execute(const Command& c, bool& quit) {
    if (c.verb == "quit") {
        quit = true;
        return kOk;
    }
    if (c.verb == "dump") {
        DumpScene(frontend_.scene(), out_);
        return kOk;
    }
    if (c.verb == "wait") {
        double seconds;
        if (!ParseNonNegative(c.args[0], seconds))
            return Fail(c, "not a number of seconds: " + c.args[0], kScriptError);
        // Rounds up to whole frames: 0.5 s is 30 frames, 0.51 s is 30.6 and so 31. The small
        // subtraction keeps a quotient such as 6.0000000001, a product of floating-point rounding,
        // from costing a seventh frame.
        auto frames = static_cast<long>(std::ceil(seconds / kFrameStep - 1e-6));
        for (long i = 0; i < frames; ++i) frontend_.Frame(kFrameStep);
        return kOk;
    }
    if (c.verb == "drag") {
        // Parsed apart from ParseNonNegative because a drag to the left is negative.
        double units;
        auto* end = c.args[0].data() + c.args[0].size();
        auto [ptr, ec] = std::from_chars(c.args[0].data(), end, units);
        if (ec != std::errc() || ptr != end || !std::isfinite(units))
            return Fail(c, "not a distance: " + c.args[0], kScriptError);
        Input& input = frontend_.scene().services().input;
        for (int i = 0; i < kDragFrames; ++i) {
            // A drag of 200 gives 20 units before each of the 10 frames, so every frame sees its
            // own share of the movement.
            input.PointerDragged(static_cast<float>(units / kDragFrames));
            frontend_.Frame(kFrameStep);
        }
        return kOk;
    }
    if (c.verb == "screenshot") {
        auto error = frontend_.Screenshot(c.args[0]);
        return error.empty() ? kOk : Fail(c, error, kScriptError);
    }
    // The KeyboardFocus is made at the first "key" and kept for the runner's life, so successive
    // keys work on the same one.
    if (c.verb == "key") {
        // As the window's Tab, Shift+Tab, Enter and Escape do when no field has the focus.
        if (!keys_) keys_.emplace(frontend_.scene());
        const std::string& key = c.args[0];
        if (key == "tab" || key == "shift-tab")
            keys_->Next(key == "shift-tab");
        else if (key == "enter")
            keys_->Press();
        else if (key == "escape")
            keys_->Escape();
        else
            return Fail(c, "not a key: " + key, kScriptError);
        return kOk;
    }
    // The verbs from here on all name a target as their first argument.
    GameObject* object = Resolve(c.args[0]);
    if (!object) return Fail(c, "no such target: " + c.args[0], kScriptError);

    if (c.verb == "click") {
        auto* button = object->GetComponent<Button>();
        if (!button) return Fail(c, c.args[0] + " is not a button", kScriptError);
        if (!object->activeInHierarchy()) return Fail(c, c.args[0] + " is hidden", kScriptError);
        if (!button->interactable) return Fail(c, c.args[0] + " is not interactable", kScriptError);
        button->Click();
        return kOk;
    }
    if (c.verb == "type") {
        auto* input = object->GetComponent<InputField>();
        if (!input) return Fail(c, c.args[0] + " is not an input field", kScriptError);
        // The text goes in before the edit ends, so whatever EndEdit triggers finds the new text.
        input->SetText(c.args[1]);
        input->EndEdit();
        return kOk;
    }
    if (c.verb == "slide") {
        auto* slider = object->GetComponent<Slider>();
        double value;
        if (!slider) return Fail(c, c.args[0] + " is not a slider", kScriptError);
        if (!ParseNonNegative(c.args[1], value))
            return Fail(c, "not a value: " + c.args[1], kScriptError);
        if (!object->activeInHierarchy()) return Fail(c, c.args[0] + " is hidden", kScriptError);
        if (!slider->interactable) return Fail(c, c.args[0] + " is not interactable", kScriptError);
        slider->SetValue(static_cast<float>(value));
        return kOk;
    }
    // expect TARGET PROPERTY VALUE
    const std::string& property = c.args[1];
    // Taken as the raw rest of the line: quotes around the value are not stripped and would have
    // to be in the found text as well.
    const std::string& expected = c.args[2];
    std::string found;
    if (property == "text") {
        // ObjectLabel looks for a Text or InputField on the object itself; a button whose caption
        // is elsewhere is read through Label().
        if (!ObjectLabel(*object, found)) {
            auto* button = object->GetComponent<Button>();
            Text* label = button ? button->Label() : nullptr;
            if (!label) return Fail(c, c.args[0] + " has no text", kScriptError);
            found = label->text();
        }
    } else if (property == "active") {
        found = object->activeInHierarchy() ? "true" : "false";
    } else if (property == "value") {
        auto* slider = object->GetComponent<Slider>();
        if (!slider) return Fail(c, c.args[0] + " is not a slider", kScriptError);
        // Default stream formatting gives up to six significant digits without trailing zeros: a
        // half reads "0.5", so expecting "0.50" fails.
        std::ostringstream text;
        text << slider->value();
        found = text.str();
    } else if (property == "interactable") {
        auto* button = object->GetComponent<Button>();
        if (!button) return Fail(c, c.args[0] + " is not a button", kScriptError);
        found = button->interactable ? "true" : "false";
    } else {
        return Fail(c,
                    "unknown property \"" + property + "\" (text, active, interactable or value)",
                    kScriptError);
    }
    // Compared as strings, for numbers and booleans too. Only a mismatch here yields
    // kExpectationFailed.
    if (found == expected) return kOk;
    return Fail(
        c, c.args[0] + " " + property + ": expected \"" + expected + "\", found \"" + found + "\"",
        kExpectationFailed);
}

}  // namespace cr
