// The IFC writer's text forms: strings that never break the file, reals that read back exactly, GlobalIds.
#include "workbench/exchange/ifc/IfcGlobalId.h"
#include "workbench/exchange/ifc/IfcStepText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <set>

namespace {

using namespace wb::geometry::ifc;

TEST(IfcStepText, StringsAreEscapedPerExchangeFileRules) {
    const struct {
        const char* label;
        std::string in, out;
    } cases[] = {
        {"plain", "CHS 48.3x3.2", "'CHS 48.3x3.2'"},
        {"empty", "", "''"},
        {"apostrophe and backslash doubled", "Rail's \\ \"posts\"", "'Rail''s \\\\ \"posts\"'"},
        {"one run per stretch of non-ASCII", "Gel\xC3\xA4nder \xE2\x80\x93 x", "'Gel\\X2\\00E4\\X0\\nder \\X2\\2013\\X0\\ x'"},
        {"adjacent non-ASCII share a run", "\xC3\xA4\xC3\xB6", "'\\X2\\00E400F6\\X0\\'"},
        {"beyond the basic plane", "a\xF0\x9F\x98\x80", "'a\\X4\\0001F600\\X0\\'"},
        {"control characters", "a\nb\tc", "'a\\X2\\000A\\X0\\b\\X2\\0009\\X0\\c'"},
        {"malformed UTF-8 becomes U+FFFD", "a\xC3(\xFF", "'a\\X2\\FFFD\\X0\\(\\X2\\FFFD\\X0\\'"},
        {"truncated sequence at the end", "a\xE2\x80", "'a\\X2\\FFFDFFFD\\X0\\'"},
        {"overlong encoding", "\xC0\xAF", "'\\X2\\FFFDFFFD\\X0\\'"},
    };
    for (const auto& c : cases) EXPECT_EQ(StepString(c.in), c.out) << c.label;
}

TEST(IfcStepText, RealsReadBackToTheSameDouble) {
    // These fixed forms pin the spelling: a decimal point is always present, the exponent is
    // written with E, and negative zero comes out as plain 0.
    EXPECT_EQ(StepReal(1), "1.");
    EXPECT_EQ(StepReal(-0.0), "0.");
    EXPECT_EQ(StepReal(0.25), "0.25");
    EXPECT_EQ(StepReal(1e20), "1.E20");
    EXPECT_EQ(StepReal(1.5e-7), "1.5E-07");
    // The fixed seed keeps the 2000 values the same on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        // The mantissa in [-1, 1) is scaled by 2 to an exponent in -30..30; for example, 0.5 with
        // exponent 3 gives 4.0.
        const double v = std::ldexp(mantissa(rng), exponent(rng));
        const std::string s = StepReal(v);
        EXPECT_NE(s.find('.'), std::string::npos) << s;
        // The check is exact equality after parsing back, with no tolerance, so every digit the
        // double needs must be written.
        EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    }
    // NaN and infinity have no STEP real form, so StepReal must throw rather than write them.
    EXPECT_THROW(StepReal(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(StepReal(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(IfcGlobalId, StableValidAndDistinct) {
    EXPECT_EQ(GlobalIdFor("doc/staircase 1/element 7"), GlobalIdFor("doc/staircase 1/element 7"));
    std::set<std::string> ids;
    // There are 20 times 500 distinct paths; the set keeps one copy of each id, so any collision
    // brings the count below 10000.
    for (int macro = 1; macro <= 20; ++macro)
        for (int element = 1; element <= 500; ++element) {
            const std::string id = GlobalIdFor("/staircase " + std::to_string(macro) + "/element " + std::to_string(element));
            ASSERT_TRUE(IsValidGlobalId(id)) << id;
            ids.insert(id);
        }
    EXPECT_EQ(ids.size(), 20u * 500u);
    // All four leading characters turn up: the top two bits are used.
    std::set<char> first;
    for (const auto& id : ids) first.insert(id[0]);
    // Only the four characters 0 to 3 may lead an id, and the test wants all four of them to
    // appear.
    EXPECT_EQ(first, (std::set<char>{'0', '1', '2', '3'}));
    // These ids are rejected in turn for a leading character above 3, for being one character
    // short, and for a character outside the alphabet.
    EXPECT_FALSE(IsValidGlobalId("4" + std::string(21, 'A')));
    EXPECT_FALSE(IsValidGlobalId(std::string(21, 'A')));
    EXPECT_FALSE(IsValidGlobalId("0" + std::string(20, 'A') + "#"));
}

} // namespace
