#pragma once

#include <cmath>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/store/Prefs.h"

namespace cr {

// Prefs kept as a typed map in memory. Subclasses persist the whole map after every change;
// this class alone is the in-memory store tests use.
class MapPrefs : public Prefs {
public:
    using Value = std::variant<int, float, std::string, bool>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool GetBool(std::string_view key, bool fallback = false) const override;

    void SetInt(std::string_view key, int value) override { Set(key, value); }
    // A value that is not finite has no form in the file: it is not stored, the key keeps what
    // it had.
    void SetFloat(std::string_view key, float value) override {
        if (std::isfinite(value)) Set(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Set(key, std::string(value));
    }
    void SetBool(std::string_view key, bool value) override { Set(key, value); }
    void DeleteKey(std::string_view key) override;
    void BeginChanges() override { ++openChanges_; }
    bool EndChanges() override;
    bool saved() const override { return !unwritten_ || openChanges_ > 0; }

protected:
    // Writes the whole map; false when that failed.
    virtual bool Persist() { return true; }
    // The map as JSON ({"key": ["int", 3], ...}) and back; a malformed entry is an error.
    nlohmann::json ToJson() const;
    // Returns an error text, or empty on success (the map is then replaced).
    std::string FromJson(const nlohmann::json& json);

private:
    void Set(std::string_view key, Value value);
    void Changed();
    int openChanges_ = 0;
    bool unwritten_ = false;
    template <class T>
    const T* Find(std::string_view key) const;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace cr
