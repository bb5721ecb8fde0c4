#include "items/InventoryXml.h"

#include <algorithm>
#include <charconv>

#include "platform/store/Prefs.h"

namespace cr {
namespace {

constexpr std::string_view kDropTag = "<InventoryDrop";

struct StringWriter final : pugi::xml_writer {
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

void AppendDrop(pugi::xml_node root, int id, int idItems) {
    pugi::xml_node drop = root.append_child("InventoryDrop");
    drop.append_attribute("id") = id;
    drop.append_attribute("idItems") = idItems;
}

// One tag cut out of a damaged file, read on its own.
bool ReadLoneTag(std::string_view tag, int& id, int& idItems) {
    std::string xml(tag);
    if (!tag.ends_with("/>")) xml += "</InventoryDrop>";
    pugi::xml_document lone;
    if (!lone.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node drop = lone.child("InventoryDrop");
    auto savedId = DropNumber(drop.attribute("id"));
    auto catalogueId = DropNumber(drop.attribute("idItems"));
    if (!savedId || !catalogueId) return false;
    id = *savedId;
    idItems = *catalogueId;
    return true;
}

// A value pugixml writes as it is: nothing in it to escape.
bool Plain(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '+' || c == '.' || c == '_';
    });
}

// The file as the store writes it, written straight out as pugixml would write it, in a fraction
// of its time: "root" holding only "InventoryDrop" elements with exactly "id" and "idItems",
// plain values and nothing inside. False (`text` undefined) for anything else.
bool PlainInventoryText(const pugi::xml_node& root, std::string& text) {
    if (root.type() != pugi::node_element || std::string_view(root.name()) != "root" ||
        root.first_attribute())
        return false;
    if (!root.first_child()) {
        text = "<root />";
        return true;
    }
    text = "<root>\n";
    for (pugi::xml_node drop : root.children()) {
        pugi::xml_attribute id = drop.first_attribute(), idItems = id.next_attribute();
        if (drop.type() != pugi::node_element || std::string_view(drop.name()) != "InventoryDrop" ||
            drop.first_child() || std::string_view(id.name()) != "id" ||
            std::string_view(idItems.name()) != "idItems" || idItems.next_attribute() ||
            !Plain(id.value()) || !Plain(idItems.value()))
            return false;
        text.append("  <InventoryDrop id=\"").append(id.value());
        text.append("\" idItems=\"").append(idItems.value()).append("\" />\n");
    }
    text += "</root>";
    return true;
}

}  // namespace

std::string InventoryText(const pugi::xml_node& root) {
    if (std::string text; PlainInventoryText(root, text)) return text;
    StringWriter out;
    root.print(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text = std::move(out.text);
    // The file has always ended right after the closing tag.
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

pugi::xml_document NewInventoryDrop(Prefs& prefs, int idItems) {
    int id = prefs.GetInt("id") + 1;
    pugi::xml_document holder;
    AppendDrop(holder, id, idItems);
    prefs.SetInt("id", id);
    return holder;
}

std::optional<int> DropNumber(const pugi::xml_attribute& attribute) {
    std::string_view text = attribute.value();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!attribute || text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int SalvageInventoryDrops(std::string_view text, pugi::xml_node root) {
    int found = 0;
    for (auto at = text.find(kDropTag); at != std::string_view::npos;
         at = text.find(kDropTag, at + 1)) {
        auto close = text.find('>', at);
        if (close == std::string_view::npos) break;
        int id = 0, idItems = 0;
        if (!ReadLoneTag(text.substr(at, close + 1 - at), id, idItems)) continue;
        AppendDrop(root, id, idItems);
        ++found;
    }
    return found;
}

}  // namespace cr
