/*
 * Keeps typed values in one map and converts that map to JSON and back. Setters and DeleteKey end
 * in Changed, which calls Persist at once or, inside a group of changes, leaves the write to the
 * EndChanges that closes the outermost group. FromJson fills the map without going through
 * Changed, so loading does not cause a write.
 */
#include "platform/store/MapPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace cr {
namespace {

// Expects an integer. Unsigned values are compared as such, because 18446744073709551615 read as a
// signed 64-bit number would become -1 and seem to fit.
bool FitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Guards the narrowing cast in FromJson: 1e39 is a finite double but lies beyond the largest
// float, about 3.4e38.
bool FitsFloat(double v) {
    return std::isfinite(v) &&
           std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

// Gives null both for a missing key and for a value of another type, so the getters fall back in
// both cases. Nothing is converted: an int read through GetFloat yields the fallback.
template <class T>
const T* MapPrefs::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool MapPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int MapPrefs::GetInt(std::string_view key, int fallback) const {
    auto* v = Find<int>(key);
    return v ? *v : fallback;
}

float MapPrefs::GetFloat(std::string_view key, float fallback) const {
    auto* v = Find<float>(key);
    return v ? *v : fallback;
}

std::string MapPrefs::GetString(std::string_view key, std::string_view fallback) const {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool MapPrefs::GetBool(std::string_view key, bool fallback) const {
    auto* v = Find<bool>(key);
    return v ? *v : fallback;
}

// Overwrites whatever type the key held before. Setting an equal value still counts as a change
// and leads to a write.
void MapPrefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Changed();
}

void MapPrefs::Changed() {
    unwritten_ = true;
    // A failed write leaves the flag set. The next successful one clears it and loses nothing,
    // because Persist writes the whole map.
    if (openChanges_ == 0) unwritten_ = !Persist();
}

bool MapPrefs::EndChanges() {
    // Groups nest: after two BeginChanges, the first call lowers the count to 1 and writes
    // nothing, the second reaches 0 and writes once. A call without an open group leaves the count
    // at 0.
    if (openChanges_ > 0 && --openChanges_ == 0 && unwritten_) unwritten_ = !Persist();
    return !unwritten_;
}

void MapPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

nlohmann::json MapPrefs::ToJson() const {
    // Indexed by the variant's index(), so the order must match the alternatives of Value.
    // FromJson compares against the same names, and existing files contain them.
    static constexpr const char* kTypes[] = {"int", "float", "string", "bool"};
    auto json = nlohmann::json::object();
    // A pair, not a structured binding: clang before 16 cannot capture bindings in a lambda.
    for (auto& entry : values_)
        std::visit(
            [&](auto& v) {
                json[entry.first] = {kTypes[entry.second.index()], v};
            },
            entry.second);
    return json;
}

// All or nothing: entries gather in a local map, and one bad entry leaves values_ as it was. A
// file rejected halfway therefore cannot mix with the copy loaded after it.
std::string MapPrefs::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return "the top level is not an object";
    std::map<std::string, Value, std::less<>> loaded;
    for (auto& [key, entry] : json.items()) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
            return "entry \"" + key + "\" is not a [type, value] pair";
        const auto& type = entry[0].get_ref<const std::string&>();
        const auto& v = entry[1];
        // A number its type cannot hold is no value of that type (it would come out as another).
        if (type == "int" && v.is_number_integer() && FitsInt(v))
            loaded.emplace(key, v.get<int>());
        else if (type == "float" && v.is_number() && FitsFloat(v.get<double>()))
            loaded.emplace(key, static_cast<float>(v.get<double>()));
        else if (type == "string" && v.is_string())
            loaded.emplace(key, v.get<std::string>());
        else if (type == "bool" && v.is_boolean())
            loaded.emplace(key, v.get<bool>());
        else
            return "entry \"" + key + "\" has a value that does not match its type \"" + type +
                   "\"";
    }
    values_ = std::move(loaded);
    return {};
}

}  // namespace cr
