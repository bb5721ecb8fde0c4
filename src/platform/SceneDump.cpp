/*
 * Walks the tree depth first from the root's children, so a parent's line comes before those of
 * its children and the root itself gets none. The label lookup is shared with the script runner's
 * text checks.
 */
#include "platform/SceneDump.h"

#include "platform/Scene.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace cr {
namespace {

// A label "a", line break, "b" comes out as a\nb on one line.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

void DumpTree(const GameObject& object, std::ostream& out) {
    for (auto& child : object.children()) {
        out << child.Path() << '\t' << (child.activeInHierarchy() ? "on" : "off");
        if (std::string label; ObjectLabel(child, label)) out << '\t' << Escaped(label);
        out << '\n';
        DumpTree(child, out);
    }
}

}  // namespace

bool ObjectLabel(const GameObject& object, std::string& label) {
    if (auto* text = object.GetComponent<Text>()) {
        label = text->text();
        return true;
    }
    if (auto* input = object.GetComponent<InputField>()) {
        label = input->text();
        return true;
    }
    return false;
}

void DumpScene(const Scene& scene, std::ostream& out) {
    // root() has no const overload; DumpTree takes a const reference and only reads.
    DumpTree(const_cast<Scene&>(scene).root(), out);
}

}  // namespace cr
