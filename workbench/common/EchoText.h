// A value a person typed, echoed in a message: quoted and cut to what one reads on a line.
#pragma once

#include <cstddef>
#include <string>

namespace wb {

// 'text' as it stands when short; else its first 60 characters, "...", and how long it was.
inline std::string Echo(const std::string& text, char quote = '\'') {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return quote + text + quote;
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return quote + text.substr(0, cut) + "..." + quote + " (" + std::to_string(text.size()) + " characters)";
}

} // namespace wb
