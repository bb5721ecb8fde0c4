#include "InstallDirs.h"

#include <system_error>

namespace cr {

namespace fs = std::filesystem;

fs::path ProgramDir() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

fs::path ShareDir(std::string_view package) {
    // Three levels cover bin/, the build tree's src/ and server/, and its bench/NAME/.
    constexpr int kLevels = 3;
    fs::path dir = ProgramDir();
    for (int level = 0; level < kLevels && !dir.empty(); ++level) {
        dir = dir.parent_path();
        fs::path candidate = dir / "share" / package;
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace cr
