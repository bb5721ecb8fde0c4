/*
 * Turns the entries of the inventory file into a plain list of id pairs, then filters, sorts and
 * prices that list against the catalogue. ReadOwnedSkins makes the list; ApplyQuery and TotalValue
 * take it and leave it unchanged. Search and name order both work on text passed through FoldCase,
 * so the needle and the names must be folded alike to match. Nothing is kept between calls.
 */
#include "items/InventoryQuery.h"

#include <algorithm>

#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/RarityMark.h"

namespace cr {
namespace {

// Appends a code point below U+0800 (all that folding ever writes) as UTF-8.
void AppendSmall(std::string& out, unsigned code) {
    // Below 0x80 one byte is enough; above it the code splits into five high and six low bits.
    // Small а, 0x430, gives 0xC0 | 0x10 = 0xD0 and 0x80 | 0x30 = 0xB0.
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// A skin with what sorting needs beside it. `entry` points into the catalogue, so it holds only
// while the catalogue stays unchanged; `foldedName` is empty when neither a search nor the name
// order asked for it.
struct Ranked {
    OwnedSkin skin;
    const ItemsParanetrs* entry;
    std::string foldedName;
};

bool Before(const Ranked& a, const Ranked& b, InventorySort sort) {
    // Settles every tie by the higher saved id. std::sort does not keep equal elements in place,
    // so without this equal prices could change order between refreshes.
    const auto newer = [&] { return a.skin.idSaveItems > b.skin.idSaveItems; };
    switch (sort) {
        case InventorySort::Price:
            if (a.entry->itemsPricent != b.entry->itemsPricent)
                return a.entry->itemsPricent > b.entry->itemsPricent;
            return newer();
        case InventorySort::Rarity:
            if (a.entry->color != b.entry->color) return a.entry->color > b.entry->color;
            return newer();
        case InventorySort::Name:
            // Compares UTF-8 bytes, which is code point order: Latin names come before Cyrillic
            // ones, and ё (0x451) comes after я (0x44F).
            if (a.foldedName != b.foldedName) return a.foldedName < b.foldedName;
            return newer();
        case InventorySort::Newest:
            break;
    }
    return newer();
}

bool Matches(const ItemsParanetrs& entry, const std::string& foldedName,
             const std::string& needle) {
    // `needle` must be folded already. The empty one is let through first, which is why an
    // unfolded, empty `foldedName` does no harm here.
    if (needle.empty() || foldedName.find(needle) != std::string::npos) return true;
    const RarityWords& words = RarityWordsOf(static_cast<int>(entry.color));
    return FoldCase(words.ru).find(needle) != std::string::npos ||
           FoldCase(words.en).find(needle) != std::string::npos;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + ('a' - 'A'));
            continue;
        }
        // Two-byte sequences of the Cyrillic block U+0400..U+04FF.
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // Joins the two bytes into a code point: Р is D0 A0, so (0x10 << 6) | 0x20 = 0x420.
            // Its small form 0x440 is D1 80, with another lead byte, so the pair has to be encoded
            // anew.
            const unsigned code = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
            if (code >= 0x0410 && code <= 0x042F) {  // А..Я
                AppendSmall(out, code + 0x20);
                // Skips the second byte, already used; otherwise the loop would copy it after the
                // new letter.
                ++i;
                continue;
            }
            // These capitals lie 0x50 below their small forms, not 0x20: Ё 0x401 becomes ё 0x451.
            if (code >= 0x0400 && code <= 0x040F) {  // Ѐ..Џ, Ё among them
                AppendSmall(out, code + 0x50);
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string_view WeaponName(std::string_view skinName) {
    const std::size_t bar = skinName.find(" | ");
    // The result views the caller's characters, so it must not outlive them.
    return bar == std::string_view::npos ? skinName : skinName.substr(0, bar);
}

std::vector<OwnedSkin> ReadOwnedSkins(const pugi::xml_node& root, const Items& catalogue,
                                      int& skipped) {
    std::vector<OwnedSkin> skins;
    skipped = 0;
    for (pugi::xml_node entry : root.children("InventoryDrop")) {
        auto idItems = DropNumber(entry.attribute("idItems"));
        auto idSaveItems = DropNumber(entry.attribute("id"));
        // Both ids must read as numbers and the skin must be in the catalogue; otherwise the entry
        // is only counted, and the file keeps it.
        if (!idItems || !idSaveItems || !catalogue.Contains(*idItems)) {
            ++skipped;
            continue;
        }
        skins.push_back({*idSaveItems, *idItems});
    }
    return skins;
}

std::vector<OwnedSkin> ApplyQuery(const std::vector<OwnedSkin>& skins, const Items& catalogue,
                                  const InventoryQuery& query) {
    const std::string needle = FoldCase(query.search);
    // Folding every name of a large inventory is most of the work; only a search or the name
    // order needs it.
    const bool folding = !needle.empty() || query.sort == InventorySort::Name;
    std::vector<Ranked> kept;
    kept.reserve(skins.size());
    for (const OwnedSkin& skin : skins) {
        // Checked again because the list comes from the caller and the id is used as an index on
        // the next line.
        if (!catalogue.Contains(skin.idItems)) continue;
        const ItemsParanetrs& entry = catalogue.item[static_cast<std::size_t>(skin.idItems)];
        if (query.rarity != 0 && static_cast<int>(entry.color) != query.rarity) continue;
        if (query.weapon != ItemsParanetrs::ObjectGun::Null && entry.objectGun != query.weapon)
            continue;
        std::string folded = folding ? FoldCase(entry.name) : std::string();
        if (!Matches(entry, folded, needle)) continue;
        kept.push_back({skin, &entry, std::move(folded)});
    }
    std::sort(kept.begin(), kept.end(),
              [&](const Ranked& a, const Ranked& b) { return Before(a, b, query.sort); });
    std::vector<OwnedSkin> shown;
    shown.reserve(kept.size());
    for (const Ranked& r : kept) shown.push_back(r.skin);
    return shown;
}

double TotalValue(const std::vector<OwnedSkin>& skins, const Items& catalogue) {
    double total = 0;
    for (const OwnedSkin& skin : skins)
        if (catalogue.Contains(skin.idItems))
            total += static_cast<double>(
                catalogue.item[static_cast<std::size_t>(skin.idItems)].itemsPricent);
    return total;
}

}  // namespace cr
