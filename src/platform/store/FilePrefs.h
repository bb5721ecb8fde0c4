#pragma once

#include <filesystem>

#include "platform/store/MapPrefs.h"

namespace cr {

class Log;

// MapPrefs kept in one file, rewritten whole (atomically) after every change. A file that
// cannot be read is moved aside, never overwritten, and the store starts empty.
class FilePrefs : public MapPrefs {
public:
    const std::filesystem::path& path() const { return path_; }

protected:
    FilePrefs(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}
    // Reads the file; call from the subclass constructor once it can decode.
    void Load();
    // File bytes → JSON text; returns false with a reason when the bytes are not ours.
    virtual bool Decode(const std::string& bytes, std::string& json, std::string& error) = 0;
    virtual std::string Encode(const std::string& json) = 0;
    void Persist() override;
    Log& log() { return log_; }

private:
    std::filesystem::path path_;
    Log& log_;
};

// The settings store: values sealed with authenticated encryption (XSalsa20-Poly1305) under a
// per-install key kept in its own file readable only by the user, so that neither the balance
// nor the remembered login can be read or edited as plain text.
class SealedPrefs final : public FilePrefs {
public:
    SealedPrefs(const std::filesystem::path& dataDir, Log& log);

private:
    bool Decode(const std::string& bytes, std::string& json, std::string& error) override;
    std::string Encode(const std::string& json) override;
    void LoadOrCreateKey(const std::filesystem::path& keyPath);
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
