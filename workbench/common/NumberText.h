// Numbers as users type and read them: locale-free parsing (either decimal mark), fixed formatting, half-even rounding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// A number typed by the user; "," counts as the decimal mark as well as ".". Blanks around it are ignored.
std::optional<double> ParseUserNumber(std::string_view text);

// Rounds to that many decimals with halves going to the even neighbour. The half is judged on the
// shortest decimal form of the value, so 0.125 is a half even though its binary form is not.
// Negative decimals keep the value as it is.
double RoundHalfEven(double value, int decimals);

// Exactly that many decimals, "." as mark; negative decimals give the shortest form that reads back exactly.
std::string FormatFixed(double value, int decimals);

// The words of a blank-separated list (blanks and tabs).
std::vector<std::string> SplitBlanks(std::string_view text);

} // namespace wb
