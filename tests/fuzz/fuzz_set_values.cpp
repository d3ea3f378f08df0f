// Fuzzes what a person types: --set NAME=VALUE, the numbers a control reads from VALUE, and X,Y,Z points.
#include "workbench/commands/DialogScript.h"
#include "workbench/commands/PointText.h"
#include "workbench/common/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// A control takes a number, or a blank-separated list of them; what it shows must read back as it was.
void ReadNumbers(const std::string& value) {
    for (const auto& word : wb::SplitBlanks(value)) {
        const auto number = wb::ParseUserNumber(word);
        if (!number || !std::isfinite(*number)) continue;
        if (wb::ParseUserNumber(wb::FormatFixed(*number, -1)) != *number) std::abort();
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const double rounded = wb::RoundHalfEven(*number, decimals);
            if (!std::isfinite(rounded) || !wb::ParseUserNumber(wb::FormatFixed(rounded, decimals))) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto assignment = wb::ParseAssignment(text);
        if (assignment.control.empty()) std::abort();
        ReadNumbers(assignment.value);
    } catch (const std::invalid_argument&) {
    }
    try {
        const auto point = wb::ParsePoint(text);
        for (const double coordinate : point)
            if (!std::isfinite(coordinate)) std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
