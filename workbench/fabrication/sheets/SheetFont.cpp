// Widths from the standard sans serif's published metrics, so text boxes here match what a PDF reader lays out.
#include "workbench/fabrication/sheets/SheetFont.h"
#include "workbench/fabrication/sheets/Sheet.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wb::sheets {

namespace {

// Characters 32 to 126.
constexpr std::array<int, 95> kAscii = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p to ~

} // namespace

std::string ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
            i += 2;
        } else {
            out += '?';
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

int CharWidth(unsigned char c) {
    if (c >= 32 && c <= 126) return kAscii[c - 32];
    switch (c) {
    case 0xB0: return 400;  // degree
    case 0xB1: case 0xD7: return 584;  // plus-minus, multiplication
    case 0xD8: return 778;  // slashed O, the diameter
    case 0xB2: case 0xB3: return 333;
    case 0xB7: return 278;
    default: return 556;
    }
}

double TextWidth(const std::string& text, double size) {
    double units = 0;
    for (unsigned char c : ToLatin1(text)) units += CharWidth(c);
    return units * size / 1000;
}

Box TextBox(const Text& t) {
    const double w = TextWidth(t.text, t.size);
    const double start = t.anchor == Anchor::Start ? 0 : t.anchor == Anchor::Middle ? -w / 2 : -w;
    // From the descender to the ascender of the font.
    const double lo = -0.21 * t.size, hi = 0.93 * t.size;
    const double a = t.angle * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const double u : {start, start + w})
        for (const double v : {lo, hi}) {
            const double x = t.at.x + u * c - v * s, y = t.at.y + u * s + v * c;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

} // namespace wb::sheets
