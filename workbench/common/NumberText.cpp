// Locale-free number parsing, formatting and half-even decimal rounding.
#include "workbench/common/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace wb {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<double> ParseUserNumber(std::string_view text) {
    std::string t(Trim(text));
    if (t.empty()) return std::nullopt;
    for (char& c : t)
        if (c == ',') c = '.';
    std::size_t start = 0;
    if (t[0] == '+') start = 1;  // from_chars takes no leading plus
    if (start == t.size()) return std::nullopt;
    double value = 0.0;
    const char* first = t.data() + start;
    const char* last = t.data() + t.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

double RoundHalfEven(double value, int decimals) {
    if (decimals < 0 || !std::isfinite(value) || value == 0.0) return value;
    // Shortest decimal digits and exponent: value = 0.d1d2d3... * 10^(exp+1)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc()) return value;
    const std::string sci(buf, end);
    const bool negative = sci[0] == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    // Digits kept: those with position >= -decimals; the first digit stands for 10^exponent.
    const long keep = static_cast<long>(exponent) + 1 + decimals;
    if (keep >= static_cast<long>(digits.size())) return value;  // already that short
    std::string kept = keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
    bool roundUp = false;
    if (keep >= 0) {
        const char next = digits[static_cast<std::size_t>(keep)];
        const bool restNonZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
        if (next > '5' || (next == '5' && restNonZero)) roundUp = true;
        else if (next == '5') roundUp = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    }
    // keep < 0: the value is below half a unit of the last kept decimal, so it rounds to 0.
    long long units = 0;
    for (char c : kept) units = units * 10 + (c - '0');
    if (roundUp) ++units;
    if (units == 0) return 0.0;
    // units * 10^(exponent + 1 - keep) = units * 10^(-decimals)
    std::string text = std::to_string(units) + "e" + std::to_string(-decimals);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return negative ? -result : result;
}

std::string FormatFixed(double value, int decimals) {
    char buf[512];
    if (decimals > 20) decimals = 20;  // beyond what a double holds anyway
    if (decimals < 0) {
        if (value == 0.0) return "0";
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    value = RoundHalfEven(value, decimals);
    if (value == 0.0) value = 0.0;  // no "-0.00"
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::vector<std::string> SplitBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace wb
