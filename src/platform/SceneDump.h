#pragma once

#include <ostream>
#include <string>

namespace cr {

class GameObject;
class Scene;

// One line per live object in tree order: its path, a tab, "on" or "off" (active in the
// hierarchy), and for an object with a text label a tab and the text, newlines as "\n".
void DumpScene(const Scene& scene, std::ostream& out);

// The text an object shows: its Text, its InputField, or its button's label; empty if none.
bool ObjectLabel(const GameObject& object, std::string& label);

}  // namespace cr
