// List bounds, degrees, length rounding and half-to-even rounding of the shared helpers.
#include "component/command/Helpers.h"
#include "component/command/Start.h"

#include <gtest/gtest.h>

#include <cmath>

namespace helko {
namespace {

using host::Variant;

// GetUBound returns the last index of a list, so a list of n items gives n - 1, and anything that
// is not a list gives -1.
TEST(Helpers, GetUBound) {
    EXPECT_EQ(GetUBound(Variant(std::vector<Variant>{1.0, 2.0})), 1);
    EXPECT_EQ(GetUBound(Variant(std::vector<Variant>{1.0})), 0);
    EXPECT_EQ(GetUBound(Variant(std::vector<Variant>{})), -1);
    EXPECT_EQ(GetUBound(Variant(5.0)), -1);
    EXPECT_EQ(GetUBound(Variant()), -1);
    // The last index here, 39999, is above 32767, the largest signed 16-bit value, so it is
    // reported as -1 like a non-list.
    EXPECT_EQ(GetUBound(Variant(std::vector<Variant>(40000, Variant(0.0)))), -1);  // beyond 16 bits
}

TEST(Helpers, DegToRadUsesThePiOfTheCommand) {
    // DegToRad reads the pi held in State(), so it is set here first; 4 * atan(1) is pi, which
    // lets the expectations use M_PI.
    State().dPI = 4 * std::atan(1.0);
    EXPECT_DOUBLE_EQ(DegToRad(180), M_PI);
    EXPECT_DOUBLE_EQ(DegToRad(90), M_PI / 2);
}

TEST(Helpers, ConvertLengthByUnitSystem) {
    struct Row {
        Variant measurement;
        double value;
        std::int16_t convert;
        double expected;
    };
    // With convert 0, values are rounded half to even: 0.125 gives 0.12 and 0.135 gives 0.14. An
    // empty Variant or text behaves like measurement 0 (two decimals). Measurement 1 rounds to
    // whole numbers, so 2.5 gives 2 and 3.5 gives 4.
    const Row rows[] = {
        {Variant(0.0), 10000, -1, 393.7},  {Variant(1.0), 10000, -1, 10000},
        {Variant(0.0), 0.125, 0, 0.12},    {Variant(), 0.125, 0, 0.12},
        {Variant("abc"), 0.135, 0, 0.14},  {Variant(1.0), 2.5, 0, 2},
        {Variant(1.0), 3.5, 0, 4},         {Variant(1.0), 3.5, -1, 4},
    };
    // State() is shared by every test, so the unit system is saved and put back after the loop;
    // failed EXPECTs do not stop the loop, so the restore always runs.
    const Variant kept = State().vMeasurement;
    for (const auto& r : rows) {
        State().vMeasurement = r.measurement;
        EXPECT_DOUBLE_EQ(ConvertLength(r.value, r.convert), r.expected)
            << r.measurement.ToText() << " " << r.value << " " << r.convert;
    }
    State().vMeasurement = kept;
}

TEST(Helpers, RoundHalfEvenAndNewPoint) {
    // Halves go to the even neighbour: 6.5 goes down to 6, 7.5 goes up to 8, and -2.5 goes to -2.
    EXPECT_DOUBLE_EQ(RoundHalfEven(6.5, 0), 6);
    EXPECT_DOUBLE_EQ(RoundHalfEven(7.5, 0), 8);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(176.470588, 2), 176.47);
    Variant p;
    // NewPoint replaces p with a list of three zeros.
    NewPoint(p);
    EXPECT_EQ(p, Variant(std::vector<Variant>{0.0, 0.0, 0.0}));
}

} // namespace
} // namespace helko
