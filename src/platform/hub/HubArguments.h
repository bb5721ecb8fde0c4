#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace cr::hub_arguments {

using Json = nlohmann::ordered_json;

// Records carry their own JSON form: `Json ToJson() const` and `static FromJson(json)` returning
// a result that tests true with a `value`, or false with an `error` text.
template <class T>
concept Record = requires(const T& record, const Json& json) {
    { record.ToJson() } -> std::convertible_to<Json>;
    T::FromJson(json).value;
    T::FromJson(json).error;
};

inline bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Typed reads of one argument; false (with the reason in error) when the value does not fit.
inline bool Read(const Json& json, Json& out, std::string&) {
    out = json;
    return true;
}

inline bool Read(const Json& json, bool& out, std::string& error) {
    if (!json.is_boolean()) return Fail(error, "expected true or false");
    out = json.get<bool>();
    return true;
}

template <class T>
requires std::is_integral_v<T> &&
    (!std::is_same_v<T, bool>)bool Read(const Json& json, T& out, std::string& error) {
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return Fail(error, "number out of range");
        out = static_cast<T>(value);
        return true;
    }
    if (!json.is_number_integer()) return Fail(error, "expected a whole number");
    auto value = json.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return Fail(error, "number out of range");
    } else if (value < 0) {
        return Fail(error, "number out of range");
    }
    out = static_cast<T>(value);
    return true;
}

template <class T>
requires std::is_floating_point_v<T>
bool Read(const Json& json, T& out, std::string& error) {
    if (!json.is_number()) return Fail(error, "expected a number");
    out = json.get<T>();
    return true;
}

// A null text reads as empty: the hub's texts are nullable.
inline bool Read(const Json& json, std::string& out, std::string& error) {
    if (json.is_null()) {
        out.clear();
        return true;
    }
    if (!json.is_string()) return Fail(error, "expected a text");
    out = json.get<std::string>();
    return true;
}

template <Record T>
bool Read(const Json& json, T& out, std::string& error) {
    auto parsed = T::FromJson(json);
    if (!parsed) return Fail(error, parsed.error);
    out = std::move(*parsed.value);
    return true;
}

template <class T>
Json Write(const T& value) {
    if constexpr (Record<T>) {
        return value.ToJson();
    } else {
        return Json(value);
    }
}

}  // namespace cr::hub_arguments
