#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "online/models/Json.h"

namespace cr {

// The JSON form of one wire record: its keys in table order, each with a writer and a reader.
// Reading skips keys it does not know, leaves missing keys at their defaults and applies keys
// in the order they come, so the later of a text field and its parsed form wins. Writing gives
// a value tree, or the same record as compact text straight into a buffer.
template <class R>
class RecordMap {
public:
    using Writer = std::function<Json(const R&)>;
    using Reader = std::function<bool(R&, const Json&)>;
    using Appender = std::function<void(const R&, std::string&)>;

    template <class T, class Base>
    RecordMap& Add(const char* name, T Base::*member) {
        return Add(
            name, [member](const R& record) { return WriteValue(record.*member); },
            [member](R& record, const Json& value) { return ReadValue(value, record.*member); },
            [member](const R& record, std::string& out) { AppendCompact(out, record.*member); });
    }

    // A key with no member of its own: its text is that of the value the writer makes.
    RecordMap& AddDerived(const char* name, Writer writer, Reader reader) {
        Appender appender = [writer](const R& record, std::string& out) {
            out += CompactText(writer(record));
        };
        return Add(name, std::move(writer), std::move(reader), std::move(appender));
    }

    Json Write(const R& record) const {
        Json json = Json::object();
        for (const auto& entry : entries_) json[entry.name] = entry.writer(record);
        return json;
    }

    // The bytes CompactText(Write(record)) gives, appended to out; a raw value stands in for
    // its key's own.
    void Append(const R& record, std::string& out, std::span<const RawValue> raw = {}) const {
        out += '{';
        for (const auto& entry : entries_) {
            if (&entry != &entries_.front()) out += ',';
            out += entry.quotedKey;
            const RawValue* given = nullptr;
            for (const auto& value : raw) {
                if (value.key == entry.name) given = &value;
            }
            if (given) {
                out += given->json;
            } else {
                entry.appender(record, out);
            }
        }
        out += '}';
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
        std::string quotedKey;  // the key as the text writes it, with its colon
        Writer writer;
        Reader reader;
        Appender appender;
    };

    RecordMap& Add(const char* name, Writer writer, Reader reader, Appender appender) {
        std::string quotedKey;
        AppendCompact(quotedKey, std::string_view(name));
        quotedKey += ':';
        entries_.push_back({name, std::move(quotedKey), std::move(writer), std::move(reader),
                            std::move(appender)});
        return *this;
    }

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
