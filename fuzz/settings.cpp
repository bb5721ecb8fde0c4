// The settings files as the game finds them on the device: the sealed store's file (the input
// sealed under the install's key, so that what is inside is what is fuzzed, as well as the
// input itself as the file) and the plain store's. Read at start, a value set and the file
// written back; nothing may crash, and a store must read back what it wrote.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/store/FilePrefs.h"

namespace {

namespace fs = std::filesystem;
using namespace cr;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads what is in the folder, changes a value and checks that the change is read back.
template <class Store>
void ReadAndWrite(const fs::path& dir, Log& log) {
    {
        Store prefs(dir, log);
        prefs.GetInt("id");
        prefs.GetString("nicename");
        prefs.GetFloat("coins");
        prefs.SetInt("fuzz", 7);
        if (!prefs.saved()) return;
    }
    Store again(dir, log);
    if (again.GetInt("fuzz") != 7) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFolder folder("caseroll-fuzz-settings");
    const fs::path& dir = folder.path;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Log log;
    log.SetEchoLevel(Log::Level::Error);
    folder.Renew();
    std::string sealed;
    {
        SealedPrefs keyMaker(dir, log);
        sealed = keyMaker.Seal(input);
    }
    for (const std::string& file : {sealed, input}) {
        Write(dir / "settings.dat", file);
        fs::remove(dir / "settings.dat.previous");
        ReadAndWrite<SealedPrefs>(dir, log);
    }
    Write(dir / "plain-prefs.json", input);
    ReadAndWrite<PlainPrefs>(dir, log);
    return 0;
}
