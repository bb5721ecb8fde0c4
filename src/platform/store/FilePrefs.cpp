#include "platform/store/FilePrefs.h"

#include <sodium.h>

#include "platform/Log.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {
constexpr std::string_view kSealedMagic = "CRS1";
}

void FilePrefs::Load() {
    auto bytes = ReadWholeFile(path_);
    if (!bytes) return;  // a new install
    std::string json, error;
    if (Decode(*bytes, json, error)) {
        auto parsed = nlohmann::json::parse(json, nullptr, false);
        error = parsed.is_discarded() ? "its content is not valid JSON" : FromJson(parsed);
        if (error.empty()) return;
    }
    auto aside = KeepAside(path_);
    log_.Error("settings file " + path_.string() + " cannot be read: " + error + "; " +
               (aside.empty() ? "it could not be moved aside, so changes will not be saved"
                              : "kept it as " + aside.string() + " and started afresh"));
    if (aside.empty()) path_.clear();
}

void FilePrefs::Persist() {
    if (path_.empty()) return;
    if (auto error = WriteFileAtomic(path_, Encode(ToJson().dump()), true); !error.empty())
        log_.Error("settings not saved: " + error);
}

SealedPrefs::SealedPrefs(const std::filesystem::path& dataDir, Log& log)
    : FilePrefs(dataDir / "settings.dat", log) {
    if (sodium_init() < 0) log.Error("libsodium could not start");
    LoadOrCreateKey(dataDir / "settings.key");
    Load();
}

void SealedPrefs::LoadOrCreateKey(const std::filesystem::path& keyPath) {
    if (auto bytes = ReadWholeFile(keyPath); bytes && bytes->size() == crypto_secretbox_KEYBYTES) {
        key_ = *bytes;
        return;
    }
    if (std::filesystem::exists(keyPath)) KeepAside(keyPath);
    key_.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(key_.data(), key_.size());
    if (auto error = WriteFileAtomic(keyPath, key_, true); !error.empty())
        log().Error("settings key not saved: " + error);
}

bool SealedPrefs::Decode(const std::string& bytes, std::string& json, std::string& error) {
    const std::size_t header = kSealedMagic.size() + crypto_secretbox_NONCEBYTES;
    if (bytes.size() < header + crypto_secretbox_MACBYTES || bytes.compare(0, 4, kSealedMagic) != 0) {
        error = "it is not a sealed settings file";
        return false;
    }
    auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data() + kSealedMagic.size());
    auto* sealed = reinterpret_cast<const unsigned char*>(bytes.data() + header);
    std::size_t sealedSize = bytes.size() - header;
    json.resize(sealedSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(json.data()), sealed, sealedSize,
                                   nonce, reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
        error = "it was changed outside the game or sealed under another key";
        return false;
    }
    return true;
}

std::string SealedPrefs::Encode(const std::string& json) {
    std::string out(kSealedMagic);
    std::string nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    out += nonce;
    std::string sealed(json.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data()),
                          reinterpret_cast<const unsigned char*>(json.data()), json.size(),
                          reinterpret_cast<const unsigned char*>(nonce.data()),
                          reinterpret_cast<const unsigned char*>(key_.data()));
    return out + sealed;
}

PlainPrefs::PlainPrefs(const std::filesystem::path& dataDir, Log& log)
    : FilePrefs(dataDir / "plain-prefs.json", log) {
    Load();
}

bool PlainPrefs::Decode(const std::string& bytes, std::string& json, std::string&) {
    json = bytes;
    return true;
}

}  // namespace cr
