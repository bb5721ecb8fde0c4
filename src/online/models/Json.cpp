#include "online/models/Json.h"

#include <limits>

namespace cr {

bool ReadValue(const Json& value, WireText& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool ReadValue(const Json& value, std::int64_t& out) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = static_cast<std::int64_t>(number);
        return true;
    }
    if (!value.is_number_integer()) return false;
    out = value.get<std::int64_t>();
    return true;
}

bool ReadValue(const Json& value, int& out) {
    std::int64_t wide = 0;
    if (!ReadValue(value, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool ReadValue(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

Json WriteValue(const WireText& value) {
    if (!value) return nullptr;
    return *value;
}

std::string CompactText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParseText(const std::string& text) {
    return Json::parse(text, nullptr, false);
}

}  // namespace cr
