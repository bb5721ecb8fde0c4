#pragma once

#include <filesystem>

#include "platform/store/MapPrefs.h"

namespace cr {

class Log;

// A message for the player in both languages.
struct PlayerText {
    std::string ru;
    std::string en;
};

// MapPrefs kept in one file, rewritten whole (atomically) after every change. Before each
// rewrite the file, known good, becomes the previous generation "<name>.previous"; a file that
// cannot be opened is moved aside, never overwritten, and the store falls back to that
// generation. A file that fails to read is left alone and nothing is written over it.
class FilePrefs : public MapPrefs {
public:
    const std::filesystem::path& path() const { return path_; }
    std::string StartProblem(bool russian) const override;

protected:
    FilePrefs(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}
    // Reads the file; call from the subclass constructor once it can decode. `expected`: the
    // file should be there (its key was), so its absence is a loss the player hears of.
    void Load(bool expected = false);
    // For a subclass that cannot even start reading: nothing is ever written.
    void LeaveUnread();
    // File bytes → JSON text; returns false with a reason when the bytes are not ours.
    virtual bool Decode(const std::string& bytes, std::string& json, std::string& error) = 0;
    virtual std::string Encode(const std::string& json) = 0;
    bool Persist() override;
    Log& log() { return log_; }

private:
    enum class Opened { Ok, Missing, Failed, NotOurs };
    Opened Open(const std::filesystem::path& file, std::string& error);
    std::filesystem::path previous() const;

    std::filesystem::path path_;
    Log& log_;
    PlayerText startProblem_;
    // Keeping the previous generation only makes sense once the current file is known good.
    bool currentIsGood_ = false;
};

// The settings store: values sealed with authenticated encryption (XSalsa20-Poly1305) under a
// per-install key kept in its own file readable only by the user, so that neither the balance
// nor the remembered login can be read or edited as plain text. The key has a copy of its own,
// "settings.key.previous", written once beside it.
class SealedPrefs final : public FilePrefs {
public:
    SealedPrefs(const std::filesystem::path& dataDir, Log& log);
    std::string Seal(std::string_view plain) const override;
    bool Unseal(std::string_view sealed, std::string& plain) const override;

private:
    bool Decode(const std::string& bytes, std::string& json, std::string& error) override;
    std::string Encode(const std::string& json) override;
    enum class KeyState { Kept, Replaced, Unreadable };
    // Replaced: a new key, so what the old one sealed cannot be opened any more.
    KeyState LoadOrCreateKey(const std::filesystem::path& keyPath);
    std::string key_;
};

// The unobscured store of the daily reward: plain JSON.
class PlainPrefs final : public FilePrefs {
public:
    PlainPrefs(const std::filesystem::path& dataDir, Log& log);

private:
    bool Decode(const std::string& bytes, std::string& json, std::string& error) override;
    std::string Encode(const std::string& json) override { return json; }
};

}  // namespace cr
