// ISO 10303-21 value encoding: strings with control directives, round-trip reals.
#include "workbench/exchange/ifc/IfcStepText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace wb::geometry::ifc {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed or overlong input gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xF];
}

} // namespace

std::string StepString(std::string_view utf8) {
    std::string out = "'";
    // Runs of characters outside printable ASCII share one directive: \X2\ for the basic plane, \X4\ beyond.
    enum class Mode { Plain, X2, X4 } mode = Mode::Plain;
    const auto close = [&] {
        if (mode != Mode::Plain) out += "\\X0\\";
        mode = Mode::Plain;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x20 && cp <= 0x7E) {
            close();
            if (cp == '\'') out += "''";
            else if (cp == '\\') out += "\\\\";
            else out += static_cast<char>(cp);
        } else if (cp <= 0xFFFF) {
            if (mode != Mode::X2) {
                close();
                out += "\\X2\\";
                mode = Mode::X2;
            }
            AppendHex(out, cp, 4);
        } else {
            if (mode != Mode::X4) {
                close();
                out += "\\X4\\";
                mode = Mode::X4;
            }
            AppendHex(out, cp, 8);
        }
    }
    close();
    return out + "'";
}

std::string StepReal(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a number that is not finite cannot be written");
    if (value == 0) return "0.";  // also -0
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) throw std::invalid_argument("a number could not be formatted");
    std::string s(buf, end);
    // to_chars gives "1", "0.5", "1e+20", "1.5e-07"; the exchange format wants a point in the mantissa and E.
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : s.substr(e + 1);
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    if (exponent.empty()) return mantissa;
    if (exponent[0] == '+') exponent.erase(0, 1);
    return mantissa + "E" + exponent;
}

std::string StepEnum(std::string_view name) { return "." + std::string(name) + "."; }

} // namespace wb::geometry::ifc
