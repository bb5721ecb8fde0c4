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
};

}  // namespace cr
