#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace cr {

// Keeps keys in the order they were written or received: the wire records are ordered tables.
using Json = nlohmann::ordered_json;

// A text property of a wire record; absent is written as null.
using WireText = std::optional<std::string>;

// Outcome of reading a record from JSON: the record, or a message saying what was wrong.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    static Parsed Fail(std::string message) { return Parsed{std::nullopt, std::move(message)}; }
};

// Typed reads of one JSON value; false when the value has the wrong type or range.
bool ReadValue(const Json& value, WireText& out);
bool ReadValue(const Json& value, int& out);
bool ReadValue(const Json& value, std::int64_t& out);
bool ReadValue(const Json& value, bool& out);
template <class E>
requires std::is_enum_v<E>
bool ReadValue(const Json& value, E& out) {
    int number = 0;
    if (!ReadValue(value, number)) return false;
    out = static_cast<E>(number);
    return true;
}

Json WriteValue(const WireText& value);
inline Json WriteValue(int value) {
    return value;
}
inline Json WriteValue(std::int64_t value) {
    return value;
}
inline Json WriteValue(bool value) {
    return value;
}
template <class E>
requires std::is_enum_v<E> Json WriteValue(E value) {
    return static_cast<int>(value);
}

// Compact text with no white space; bytes that are not UTF-8 are replaced, never thrown on.
std::string CompactText(const Json& json);

// The bytes CompactText gives for one value, appended to out without a value tree.
void AppendCompact(std::string& out, std::int64_t value);
inline void AppendCompact(std::string& out, int value) {
    AppendCompact(out, std::int64_t{value});
}
inline void AppendCompact(std::string& out, bool value) {
    out += value ? "true" : "false";
}
void AppendCompact(std::string& out, std::string_view text);
inline void AppendCompact(std::string& out, const WireText& value) {
    if (value) {
        AppendCompact(out, std::string_view(*value));
    } else {
        out += "null";
    }
}
template <class E>
requires std::is_enum_v<E>
void AppendCompact(std::string& out, E value) {
    AppendCompact(out, static_cast<int>(value));
}

// A key's value already written as compact JSON, to stand in for the record's own.
struct RawValue {
    std::string_view key;
    std::string_view json;
};

// Parses text without throwing; a malformed text gives a discarded value.
Json ParseText(const std::string& text);

}  // namespace cr
