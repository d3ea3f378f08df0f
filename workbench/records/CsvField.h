// One CSV field as the bill of materials and the cut list write it.
#pragma once

#include <string>

namespace wb {

// Quoted where needed; a text a spreadsheet would run as a formula is defused with a leading apostrophe.
inline std::string CsvField(const std::string& s) {
    std::string t = s;
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
        t.insert(t.begin(), '\'');
    if (t.find_first_of(",\"\n\r") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

} // namespace wb
