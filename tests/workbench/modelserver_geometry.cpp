// Local systems, vector helpers and element axes.
#include "modelserver_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using wbtest::MemorySession;

::testing::AssertionResult Near(const host::Point& a, const host::Point& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(a[i] - b[i]) <= tol))
            return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                                 << ", " << b[1] << ", " << b[2] << ")";
    return ::testing::AssertionSuccess();
}

TEST(LocalCS, ToLocalUndoesToModel) {
    struct Frame {
        host::Point origin;
        host::Vector x, y;
    };
    const std::vector<Frame> frames{
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{100, 200, -5}, {0, 0, 1}, {0.6, 0.8, 0}},         // staircase: x vertical
        {{1e6, -3e5, 12.5}, {3, -2, 7}, {1, 1, 1}},          // y not square to x: made square
        {{-1, 2, 3}, {0, 0, 2}, {0, 1e-3, 5}},               // y nearly along x
    };
    const std::vector<host::Point> values{{0, 0, 0}, {1, 2, 3}, {-1250.5, 0.001, 987654.321}};
    for (const auto& f : frames) {
        auto cs = wb::MakeLocalCS();
        cs->Set(f.origin, f.x, f.y);
        EXPECT_TRUE(Near(cs->ToModel({0, 0, 0}, false), f.origin));
        const auto x = cs->ToModel({1, 0, 0}, true), y = cs->ToModel({0, 1, 0}, true), z = cs->ToModel({0, 0, 1}, true);
        auto dot = [](const host::Vector& a, const host::Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        EXPECT_NEAR(dot(x, y), 0, 1e-12);
        EXPECT_NEAR(dot(x, x), 1, 1e-12);
        EXPECT_NEAR(dot(y, y), 1, 1e-12);
        EXPECT_TRUE(Near(wb::MakeGeomUtils(nullptr)->Cross(x, y), z, 1e-12));
        for (const bool isVector : {false, true})
            for (auto v : values) {
                const auto original = v;
                cs->ToModelInPlace(v, isVector);
                cs->ToLocalInPlace(v, isVector);
                EXPECT_TRUE(Near(v, original, 1e-9 * (1 + std::abs(original[2]) + 1e6)));
            }
    }
    auto cs = wb::MakeLocalCS();
    EXPECT_THROW(cs->Set({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), host::HostError);
    EXPECT_THROW(cs->Set({0, 0, 0}, {0, 0, 1}, {0, 0, -3}), host::HostError);
    // A vector ignores the origin.
    cs->Set({10, 10, 10}, {0, 0, 1}, {1, 0, 0});
    EXPECT_TRUE(Near(cs->ToModel({1, 0, 0}, true), {0, 0, 1}));
    EXPECT_TRUE(Near(cs->ToModel({1, 0, 0}, false), {10, 10, 11}));
}

TEST(GeomUtils, AngleIsUnsignedAndExactAtTheEnds) {
    auto g = wb::MakeGeomUtils(nullptr);
    const double pi = 4 * std::atan(1.0);
    EXPECT_DOUBLE_EQ(g->Angle({1, 0, 0}, {0, 1, 0}), pi / 2);
    EXPECT_DOUBLE_EQ(g->Angle({0, 1, 0}, {1, 0, 0}), pi / 2);
    EXPECT_EQ(g->Angle({2, 0, 0}, {5, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(g->Angle({1, 0, 0}, {-3, 0, 0}), pi);
    EXPECT_NEAR(g->Angle({1, 0, 0}, {1, 1e-9, 0}), 1e-9, 1e-18);  // acos would answer 0 here
    EXPECT_THROW(g->Angle({0, 0, 0}, {1, 0, 0}), host::HostError);
}

TEST(GeomUtils, ElementToModelUsesTheElementsOwnAxes) {
    auto session = MemorySession();
    auto ms = wb::MakeModelServer(session);
    auto g = wb::MakeGeomUtils(session);
    // The central tube: runs up from (100, 200, 10), oriented by model y.
    const auto tube = ms->CreateMember("CHS 88.9x4.0", {100, 200, 10}, {0, 1, 0}, {0, 0, 1}, 3000, 0, "", 1);
    EXPECT_TRUE(Near(g->ElementToModel(tube, {-10, 0, 0}, false), {100, 200, 0}));  // below the start, on the axis
    EXPECT_TRUE(Near(g->ElementToModel(tube, {1, 0, 0}, true), {0, 0, 1}));
    EXPECT_TRUE(Near(g->ElementToModel(tube, {0, 0, 1}, true), {0, 1, 0}));
    EXPECT_TRUE(Near(g->ElementToModel(tube, {0, 1, 0}, true), {1, 0, 0}));  // y = z × x
    // An orientation vector that is not square to the member is made so.
    const auto post = ms->CreateMember("CHS 42.4x3.2", {0, 0, 0}, {1, 0, 1}, {0, 0, 2}, 900, 0, "", -3);
    EXPECT_TRUE(Near(g->ElementToModel(post, {0, 0, 1}, true), {1, 0, 0}));

    // A railing plate: x the tangent V × up, normal V outwards (model x); y = z × x points down.
    const auto plate = ms->CreatePlate(150, 50, 10, 3, {500, 0, 300}, {0, -1, 0}, {1, 0, 0}, 1, "", -6);
    const auto bolt = g->ElementToModel(plate, {-50, 25, 0}, false);
    ms->OffsetPlate(plate, 0.0, 25, 3, -15);  // moves the body, not the axes
    EXPECT_TRUE(Near(g->ElementToModel(plate, {-50, 25, 0}, false), bolt));
    EXPECT_TRUE(Near(bolt, {500, 50, 275}));
    EXPECT_TRUE(Near(g->ElementToModel(plate, {0, 0, 1}, true), {1, 0, 0}));

    // A helix member turning left about model z from (1000, 0, 0): x is the tangent +y; turning right, -y.
    const auto left = ms->CreateHelixMember({1000, 0, 0}, 1.0, {0, 0, 1}, {0, 0, 0}, 500, "CHS 42.4x3.2", 0, "", 2);
    const auto right = ms->CreateHelixMember({1000, 0, 0}, -1.0, {0, 0, 1}, {0, 0, 0}, 500, "CHS 42.4x3.2", 0, "", 2);
    EXPECT_TRUE(Near(g->ElementToModel(left, {1, 0, 0}, true), {0, 1, 0}));
    EXPECT_TRUE(Near(g->ElementToModel(right, {1, 0, 0}, true), {0, -1, 0}));
    EXPECT_TRUE(Near(g->ElementToModel(left, {0, 1, 0}, true), {-1, 0, 0}));

    const auto weld = ms->CreateWeld(tube, plate, 0, 3, 0, 0, -8);
    EXPECT_THROW(g->ElementToModel(weld, {0, 0, 0}, false), host::HostError);
    EXPECT_THROW(g->ElementToModel(0, {0, 0, 0}, false), host::HostError);
}

} // namespace
