#pragma once

#include <string>
#include <string_view>

namespace cr {

// A typed key-value store of the game's settings and counters. A missing key reads as 0, 0.0,
// the empty text or false (or the default given); a key stored with another type reads the same
// way. Every change is on disk when the call returns.
class Prefs {
public:
    virtual ~Prefs() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool GetBool(std::string_view key, bool fallback = false) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Changes made between these two calls reach the disk in one write, at the end. Returns
    // false when that write failed.
    virtual void BeginChanges() {}
    virtual bool EndChanges() { return saved(); }
    // False while the last change could not be written to the disk.
    virtual bool saved() const { return true; }
    // What the player must hear about how the store started (restored, reset, unreadable);
    // empty when it started well.
    virtual std::string StartProblem(bool russian) const {
        (void)russian;
        return {};
    }

    // Bytes that only this install can read back and that cannot be edited unnoticed, for the
    // game's other files of value. A store that seals nothing passes them through.
    virtual std::string Seal(std::string_view plain) const { return std::string(plain); }
    // The plain bytes, or false when `sealed` was not sealed here or was changed.
    virtual bool Unseal(std::string_view sealed, std::string& plain) const {
        plain = sealed;
        return true;
    }
};

// Groups the changes of one scope into one write.
class PrefsChanges {
public:
    explicit PrefsChanges(Prefs& prefs) : prefs_(prefs) { prefs_.BeginChanges(); }
    ~PrefsChanges() {
        if (!ended_) prefs_.EndChanges();
    }
    PrefsChanges(const PrefsChanges&) = delete;
    PrefsChanges& operator=(const PrefsChanges&) = delete;
    bool End() {
        ended_ = true;
        return prefs_.EndChanges();
    }

private:
    Prefs& prefs_;
    bool ended_ = false;
};

}  // namespace cr
