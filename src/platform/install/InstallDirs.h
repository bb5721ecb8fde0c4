#pragma once

#include <filesystem>
#include <string_view>

namespace cr {

// The folder of a program's shipped data (content, pictures, sounds): `share/PACKAGE` in the
// nearest folder above the running program that has one, so an installed program
// (/usr/bin → /usr/share/PACKAGE) and one run from the build tree (build/src →
// build/share/PACKAGE) both find theirs without a path compiled in. Empty when none is found.
std::filesystem::path ShareDir(std::string_view package);

// The running program's own folder, or empty when the system does not say.
std::filesystem::path ProgramDir();

}  // namespace cr
