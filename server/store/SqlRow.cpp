/*
 * Finds a row's values by column name and gives them as a number or as text, whichever of the two
 * the row holds.
 */
#include <charconv>

#include "store/SqlConnection.h"
#include "store/Store.h"

namespace cr::hub {

SqlRow::SqlRow(std::shared_ptr<const std::vector<std::string>> names, std::vector<SqlValue> values)
    : names_(std::move(names)), values_(std::move(values)) {}

const SqlValue& SqlRow::At(std::string_view column) const {
    // The first match wins when two columns share a name.
    for (std::size_t i = 0; i < names_->size() && i < values_.size(); ++i) {
        if ((*names_)[i] == column) return values_[i];
    }
    throw StoreError("store failure: no column " + std::string(column));
}

std::int64_t SqlRow::Int(std::string_view column) const {
    const SqlValue& value = At(column);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    const auto& text = std::get<std::string>(value);
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number that fits 64 bits: "42" and "-7" pass, while "", "4x" and
    // "9223372036854775808" throw.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw StoreError("store failure: column " + std::string(column) + " is not a number");
    }
    return number;
}

std::string SqlRow::Text(std::string_view column) const {
    const SqlValue& value = At(column);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

}  // namespace cr::hub
