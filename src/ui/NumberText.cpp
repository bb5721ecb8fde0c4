/*
 * Turns numbers into display text and fills text patterns. NumberText prints the value in exponent
 * form to learn its rounded exponent, then either keeps that mantissa or prints again in fixed
 * form, and TrimZeros shortens both. MoneyText builds on it, while CentsText keeps its two
 * decimals.
 */
#include "ui/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cr {
namespace {

void TrimZeros(std::string& digits) {
    // Without a point the zeros carry value: 1000000 must not shrink to 1.
    if (digits.find('.') == std::string::npos) return;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    // Rounding to 7 significant digits first decides the exponent (9999999.6 is 1E+07).
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.6e", value);
    std::string s = sci;
    auto e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    if (exponent >= 7 || exponent <= -5) {
        std::string mantissa = s.substr(0, e);
        TrimZeros(mantissa);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + exp;
    }
    char fixed[48];
    // 1234.5 has exponent 3, so it gets 3 decimals, "1234.500", and trims to "1234.5".
    std::snprintf(fixed, sizeof fixed, "%.*f", 6 - exponent, value);
    std::string out = fixed;
    TrimZeros(out);
    return out == "-0" ? "0" : out;
}

std::string CentsText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f $", value);
    return text;
}

std::string MoneyText(double value) {
    return NumberText(value) + " $";
}

std::string FormatText(std::string_view pattern, std::string_view value) {
    std::string out;
    // Inserted text is not scanned again, so a "{0}" inside value stays.
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, 3) == "{0}") {
            out += value;
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace cr
