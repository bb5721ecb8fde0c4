#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/models/Json.h"

namespace cr {

// The JSON form of one wire record: its keys in table order, each with a writer and a reader.
// Reading skips keys it does not know, leaves missing keys at their defaults and applies keys
// in the order they come, so the later of a text field and its parsed form wins.
template <class R>
class RecordMap {
public:
    using Writer = std::function<Json(const R&)>;
    using Reader = std::function<bool(R&, const Json&)>;

    template <class T, class Base>
    RecordMap& Add(const char* name, T Base::*member) {
        return AddDerived(
            name, [member](const R& record) { return WriteValue(record.*member); },
            [member](R& record, const Json& value) { return ReadValue(value, record.*member); });
    }

    RecordMap& AddDerived(const char* name, Writer writer, Reader reader) {
        entries_.push_back({name, std::move(writer), std::move(reader)});
        return *this;
    }

    Json Write(const R& record) const {
        Json json = Json::object();
        for (const auto& entry : entries_) json[entry.name] = entry.writer(record);
        return json;
    }

    Parsed<R> Read(const Json& json) const {
        if (!json.is_object()) return Parsed<R>::Fail("expected a JSON object");
        R record{};
        for (const auto& [key, value] : json.items()) {
            const Entry* entry = Find(key);
            if (!entry) continue;
            if (!entry->reader(record, value)) {
                return Parsed<R>::Fail("key \"" + key + "\" has a value of the wrong type");
            }
        }
        return Parsed<R>{std::move(record), {}};
    }

private:
    struct Entry {
        std::string name;
        Writer writer;
        Reader reader;
    };

    const Entry* Find(const std::string& key) const {
        for (const auto& entry : entries_) {
            if (entry.name == key) return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

// A JSON array of records, or nothing when the value is not an array of well-formed records.
template <class R>
std::optional<std::vector<R>> ReadList(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<R> list;
    list.reserve(json.size());
    for (const auto& item : json) {
        auto parsed = R::FromJson(item);
        if (!parsed) return std::nullopt;
        list.push_back(std::move(*parsed.value));
    }
    return list;
}

template <class R>
Json WriteList(const std::optional<std::vector<R>>& list) {
    if (!list) return nullptr;
    Json json = Json::array();
    for (const auto& item : *list) json.push_back(item.ToJson());
    return json;
}

}  // namespace cr
