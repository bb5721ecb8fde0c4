/*
 * Builds the service set around a choice of stores, on disk or in memory. Audio and ads start with
 * the silent and offline defaults until SetAudio and SetAds replace them.
 */
#include "platform/Services.h"

#include "platform/store/AtomicFile.h"
#include "platform/store/FilePrefs.h"

namespace cr {

std::unique_ptr<Services> Services::OnDisk(const std::filesystem::path& dataDir) {
    // The constructor is private, out of make_unique's reach.
    std::unique_ptr<Services> s(new Services());
    s->dataDir_ = dataDir;
    std::error_code ec;
    // With an error code a failure is logged rather than thrown, and setup goes on.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) s->log.Error("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    if (int n = RemoveInterruptedWrites(dataDir))
        s->log.Info("removed " + std::to_string(n) + " temporary files left by interrupted writes");
    s->prefs_ = std::make_unique<SealedPrefs>(dataDir, s->log);
    s->plainPrefs_ = std::make_unique<PlainPrefs>(dataDir, s->log);
    return s;
}

std::unique_ptr<Services> Services::InMemory(std::filesystem::path dataDir) {
    std::unique_ptr<Services> s(new Services());
    s->dataDir_ = std::move(dataDir);
    s->prefs_ = std::make_unique<MapPrefs>();
    s->plainPrefs_ = std::make_unique<MapPrefs>();
    return s;
}

}  // namespace cr
