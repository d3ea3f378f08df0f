// The compact JSON writer of element records: what it writes reads back as the same value.
#include "workbench/document/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

// Round trip over awkward values: extreme and tiny doubles, 1/3, negative zero, the largest
// unsigned 64-bit integer, quote, backslash and control characters, non-ASCII text, and empty
// strings and containers. json equality compares numbers by value.
TEST(JsonText, WritesWhatReadsBackTheSame) {
    const json cases[] = {
        json::array({350.0, -2.5e-7, 1e300, 1.0 / 3.0, 1e15, 0.0, -0.0, 7, -3, std::uint64_t{18446744073709551615ull}}),
        json::array({"plain", "quote\" back\\ newline\n tab\t bell\x07", "Stufe ü 30°", ""}),
        json::array({json::array({0.0, 1.5, 2.0}), json::array(), nullptr, true, false}),
        json{{"op", "OffsetPlate"}, {"args", json::array({0.0, -5.0, 0, 0.0})}, {"empty", json::object()}},
    };
    for (const auto& value : cases) {
        // Shows the case being checked whenever an expectation fails.
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(json::parse(wb::JsonText(value)), value);
    }
}

// For ordinary values the output must match the library's compact dump character for character,
// and NaN is written as null.
TEST(JsonText, WritesTheCommonValuesAsTheLibraryDoes) {
    const json value = json::array({"CHS 168.3x5.0", json::array({0.0, 450.0, -84.15}), 2, 22.5, "a\"b"});
    EXPECT_EQ(wb::JsonText(value), value.dump());
    EXPECT_EQ(wb::JsonText(json(std::numeric_limits<double>::quiet_NaN())), "null");
}

TEST(JsonText, RefusesTextThatIsNotUtf8) {
    // The string holds a byte that is not valid UTF-8, and writing it must throw the library's
    // exception.
    EXPECT_THROW(wb::JsonText(json::array({std::string("bad \xff byte")})), json::exception);
}

} // namespace
