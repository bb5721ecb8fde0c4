/*
 * Loads a settings map from a file at start and writes it back whole, keeping one earlier
 * generation to fall back on. Load passes the current file, and if need be its ".previous" copy,
 * through Open, which reads, decodes, parses and hands the result to FromJson; Persist goes the
 * other way through ToJson and Encode. Both directions share path_, and an empty path_ switches
 * writing off. The sealed store must settle its key before it calls Load, because Decode works
 * with that key.
 */
#include "platform/store/FilePrefs.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

// Stands unencrypted at the front of a sealed file, so Decode can tell a foreign file from one
// that fails to open under the key.
constexpr std::string_view kSealedMagic = "CRS1";

const PlayerText kRestored{
    "Файл настроек был повреждён или потерян. Восстановлена его предыдущая сохранённая копия.",
    "The settings file was damaged or lost. Its previous saved copy has been restored."};
const PlayerText kStartedAfresh{
    "Файл настроек был повреждён или потерян, и восстановить его не удалось: баланс и настройки "
    "начаты заново. Повреждённые файлы сохранены рядом.",
    "The settings file was damaged or lost and could not be restored: the balance and settings "
    "start afresh. The damaged files have been kept."};
const PlayerText kUnreadable{
    "Не удалось прочитать файл настроек. Он оставлен как есть, и изменения не будут сохранены до "
    "следующего запуска.",
    "The settings file could not be read. It has been left as it is, and changes will not be "
    "saved until the next start."};

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

}  // namespace

std::filesystem::path FilePrefs::previous() const {
    return WithSuffix(path_, ".previous");
}

// The map changes only when the result is Ok, since FromJson replaces it as the last step. Missing
// leaves `error` untouched, which Load relies on when it builds its log line.
FilePrefs::Opened FilePrefs::Open(const std::filesystem::path& file, std::string& error) {
    FileRead read = ReadFile(file);
    if (read.status == FileRead::Status::Missing) return Opened::Missing;
    if (!read.ok()) {
        error = read.error;
        return Opened::Failed;
    }
    std::string json;
    if (!Decode(read.bytes, json, error)) return Opened::NotOurs;
    // With exceptions turned off, broken JSON comes back as a discarded value, so damage ends as
    // NotOurs with a reason instead of a throw out of the constructor.
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    error = parsed.is_discarded() ? "its content is not valid JSON" : FromJson(parsed);
    return error.empty() ? Opened::Ok : Opened::NotOurs;
}

// Persist refuses an empty path, so clearing it is what stops later writes. Values can still be
// changed in memory.
void FilePrefs::LeaveUnread() {
    path_.clear();
    startProblem_ = kUnreadable;
}

// Tries the current file first, then the previous generation. A missing file with no copy is a
// quiet first start, unless `expected` says that it should have been there.
void FilePrefs::Load(bool expected) {
    std::string error;
    Opened current = Open(path_, error);
    if (current == Opened::Ok) {
        // Allows the next Persist to turn this file into the previous generation.
        currentIsGood_ = true;
        return;
    }
    if (current == Opened::Failed) {
        // Nothing may be written over a file that may be good; the copy, if any, is read only.
        log_.Error("settings file: " + error + "; it is left as it is and changes are not saved");
        // This must come before LeaveUnread, which clears the path that previous() is built from.
        // The outcome is not needed: if the copy opens, its values are in the map for this run,
        // otherwise the map stays as it was.
        std::string ignored;
        Open(previous(), ignored);
        LeaveUnread();
        return;
    }
    if (current == Opened::NotOurs) {
        auto aside = KeepAside(path_);
        log_.Error("settings file " + path_.string() + " cannot be read: " + error + "; " +
                   (aside.empty() ? "it could not be moved aside, so changes will not be saved"
                                  : "kept it as " + aside.string()));
        if (aside.empty()) path_.clear();
    }
    std::string previousError;
    // currentIsGood_ stays false after a restore, so the next Persist writes the current file
    // without touching the copy. The only good generation is thus kept until a new file is
    // complete.
    if (Open(previous(), previousError) == Opened::Ok) {
        log_.Warning("settings restored from " + previous().string());
        startProblem_ = kRestored;
    } else if (current == Opened::NotOurs || expected) {
        log_.Error("settings could not be restored" +
                   (previousError.empty() ? std::string() : ": " + previousError) +
                   "; starting afresh");
        startProblem_ = kStartedAfresh;
    }
}

std::string FilePrefs::StartProblem(bool russian) const {
    return russian ? startProblem_.ru : startProblem_.en;
}

// Returns false when nothing was written, and MapPrefs then keeps the change marked as unwritten.
// Failing to keep the previous generation only logs a warning and does not stop the save.
bool FilePrefs::Persist() {
    if (path_.empty()) return false;
    // The link works because WriteFileAtomic puts a new file under path_ by renaming. Writing into
    // the existing file instead would change the previous generation too, as both names lead to
    // the same data.
    if (currentIsGood_) {
        // The good file becomes the previous generation without copying a byte: a second link
        // to it, renamed over the old copy.
        auto link = WithSuffix(previous(), ".link");
        ::unlink(link.c_str());
        if (::link(path_.c_str(), link.c_str()) != 0 ||
            ::rename(link.c_str(), previous().c_str()) != 0) {
            log_.Warning("settings: the previous generation was not kept: " +
                         std::string(std::strerror(errno)));
            ::unlink(link.c_str());
        }
    }
    if (auto error = WriteFileAtomic(path_, Encode(ToJson().dump()), true); !error.empty()) {
        log_.Error("settings not saved: " + error);
        return false;
    }
    currentIsGood_ = true;
    return true;
}

// Loading happens here and not in the base constructor, because the virtual Decode reaches this
// class only once the base part is built.
SealedPrefs::SealedPrefs(const std::filesystem::path& dataDir, Log& log)
    : FilePrefs(dataDir / "settings.dat", log) {
    if (sodium_init() < 0) log.Error("libsodium could not start");
    // A kept key implies earlier settings, so their absence is reported as a loss. With a new key,
    // a missing file may just be a first start, while an existing one fails to open and is moved
    // aside. Without a readable key nothing is written, so the files remain for a later start.
    switch (LoadOrCreateKey(dataDir / "settings.key")) {
        case KeyState::Kept:
            Load(true);
            break;
        case KeyState::Replaced:
            Load(false);
            break;
        case KeyState::Unreadable:
            LeaveUnread();
            break;
    }
}

// Prefers the main key, then its copy, and makes a new key only when neither is usable and the
// main file did not fail to read. key_ is filled in every case but Unreadable.
SealedPrefs::KeyState SealedPrefs::LoadOrCreateKey(const std::filesystem::path& keyPath) {
    const auto copyPath = WithSuffix(keyPath, ".previous");
    auto usable = [](const FileRead& read) {
        return read.ok() && read.bytes.size() == crypto_secretbox_KEYBYTES;
    };
    auto save = [&](const std::filesystem::path& file) {
        if (auto error = WriteFileAtomic(file, key_, true); !error.empty())
            log().Error("settings key not saved: " + error);
    };
    FileRead key = ReadFile(keyPath);
    FileRead copy = ReadFile(copyPath);
    if (usable(key)) {
        key_ = key.bytes;
        // Installs from before the copy existed get it now.
        if (copy.status == FileRead::Status::Missing) save(copyPath);
        return KeyState::Kept;
    }
    // A failed read says nothing about the key inside. Making a new one here could leave intact
    // settings that no key opens.
    if (key.status == FileRead::Status::Failed && !usable(copy)) {
        log().Error("settings key: " + key.error + "; the settings are left as they are");
        return KeyState::Unreadable;
    }
    // The file was read but has the wrong length, so it is moved away before save writes to the
    // same name.
    if (key.status == FileRead::Status::Ok) KeepAside(keyPath);
    if (usable(copy)) {
        key_ = copy.bytes;
        log().Warning("settings key restored from " + copyPath.string());
        // A key file that failed to read may still be good, so the copy serves in memory and the
        // file is not overwritten.
        if (key.status != FileRead::Status::Failed) save(keyPath);
        return KeyState::Kept;
    }
    if (copy.status == FileRead::Status::Ok) KeepAside(copyPath);
    key_.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(key_.data(), key_.size());
    // If the process ends between the two writes, the next start finds the copy and rebuilds the
    // main file from it.
    save(copyPath);
    save(keyPath);
    return KeyState::Replaced;
}

bool SealedPrefs::Decode(const std::string& bytes, std::string& json, std::string& error) {
    if (Unseal(bytes, json)) return true;
    error = bytes.compare(0, kSealedMagic.size(), kSealedMagic) != 0
                ? "it is not a sealed settings file"
                : "it was changed outside the game or sealed under another key";
    return false;
}

std::string SealedPrefs::Encode(const std::string& json) {
    return Seal(json);
}

// Expects magic, nonce, then the authentication tag with the ciphertext. With 4, 24 and 16 bytes
// for the first three, a 100-byte input has a 28-byte header, 72 sealed bytes and 56 bytes of
// text. `plain` is assigned only on success.
bool SealedPrefs::Unseal(std::string_view bytes, std::string& plain) const {
    const std::size_t header = kSealedMagic.size() + crypto_secretbox_NONCEBYTES;
    // The length check comes before the subtractions below, which would wrap around on a short
    // input. The key check covers the state where no key was loaded.
    if (key_.size() != crypto_secretbox_KEYBYTES ||
        bytes.size() < header + crypto_secretbox_MACBYTES || !bytes.starts_with(kSealedMagic))
        return false;
    auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data() + kSealedMagic.size());
    auto* sealed = reinterpret_cast<const unsigned char*>(bytes.data() + header);
    std::size_t sealedSize = bytes.size() - header;
    std::string opened(sealedSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(opened.data()), sealed,
                                   sealedSize, nonce,
                                   reinterpret_cast<const unsigned char*>(key_.data())) != 0)
        return false;
    plain = std::move(opened);
    return true;
}

// Each call draws a fresh random nonce, since reusing one under the same key would break the
// encryption. Equal texts therefore give different bytes, and the result is 44 bytes longer than
// the input.
std::string SealedPrefs::Seal(std::string_view plain) const {
    std::string out(kSealedMagic);
    std::string nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    out += nonce;
    std::string sealed(plain.size() + crypto_secretbox_MACBYTES, '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data()),
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          reinterpret_cast<const unsigned char*>(nonce.data()),
                          reinterpret_cast<const unsigned char*>(key_.data()));
    return out + sealed;
}

PlainPrefs::PlainPrefs(const std::filesystem::path& dataDir, Log& log)
    : FilePrefs(dataDir / "plain-prefs.json", log) {
    // No key file vouches for earlier settings here, so a missing file without a copy passes as a
    // first start.
    Load();
}

// Accepts any bytes; Open finds the damage when it parses them.
bool PlainPrefs::Decode(const std::string& bytes, std::string& json, std::string&) {
    json = bytes;
    return true;
}

}  // namespace cr
