#pragma once

#include <string>
#include <string_view>

namespace cr {

// The general number format: at most 7 significant digits, no trailing zeros, "." as the
// decimal separator, exponent form (1E+07, 1.234568E+07, 1E-05) from a decimal exponent of 7
// up or -5 down.
std::string NumberText(double value);
// A number text followed by " $", the same in both languages.
std::string MoneyText(double value);
// Money to the cent, for sums and averages ("127.42 $").
std::string CentsText(double value);
// Replaces every "{0}" in `pattern` with `value`.
std::string FormatText(std::string_view pattern, std::string_view value);

}  // namespace cr
