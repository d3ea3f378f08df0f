// The sheets' one font, the PDF's standard sans serif: its Latin-1 encoding and its character widths.
#pragma once

#include <string>

namespace wb::sheets {

// The UTF-8 text in Latin-1 bytes; characters beyond it become '?'.
std::string ToLatin1(const std::string& utf8);
// Advance width of one Latin-1 character in thousandths of the font size.
int CharWidth(unsigned char c);

} // namespace wb::sheets
