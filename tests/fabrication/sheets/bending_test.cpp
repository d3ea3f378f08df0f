// Bending data against the helix the solid was swept along: length, curvature, the point table and the bender's
// table, which must put the tube back on the helix.
#include "SheetsFixture.h"

#include "workbench/fabrication/sheets/Sheets.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepLProp_CLProps.hxx>
#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace wb;
using sheets_fixture::Built;

constexpr double kDeg = std::numbers::pi / 180;

struct HelixCase {
    const char* variant;
};

class Bending : public testing::TestWithParam<HelixCase> {};

// The bender's polygon from feed, rotation and bend alone, in the machine's own axes.
std::vector<Eigen::Vector3d> Replay(const sheets::HelixBending& b) {
    std::vector<Eigen::Vector3d> vertices{Eigen::Vector3d::Zero()};
    Eigen::Vector3d dir = Eigen::Vector3d::UnitX(), normal = Eigen::Vector3d::UnitZ();  // the bend plane's normal
    double previousTangent = 0;
    for (const auto& s : b.steps) {
        const double tangent = b.bendRadius * std::tan(s.bend * kDeg / 2);
        vertices.push_back(vertices.back() + dir * (s.feed + previousTangent + tangent));
        normal = Eigen::AngleAxisd(s.rotation * kDeg, dir) * normal;
        dir = Eigen::AngleAxisd(s.bend * kDeg, normal) * dir;
        previousTangent = tangent;
    }
    return vertices;
}

TEST_P(Bending, EveryHelixMemberMatchesItsSolid) {
    const auto& model = Built(GetParam().variant);
    const double mm = model.records.MillimetresPerUnit();
    int members = 0;
    for (const auto& s : model.solids) {
        const auto* h = std::get_if<geometry::HelixRecord>(&model.RecordOf(s).data);
        if (!h) continue;
        ++members;
        SCOPED_TRACE(s.name);
        const auto b = sheets::BendingOf(model, s.id, 0);
        ASSERT_TRUE(b);
        // Developed length: the solid's centre line, whole for an unfitted member, else as far as its copes reach.
        EXPECT_NEAR(b->developedLength, s.cutLength, 5e-4 * s.cutLength);
        if (model.RecordOf(s).fits.empty()) {
            EXPECT_NEAR(b->developedLength, s.axis->length, 5e-4 * s.axis->length);
        }
        // Radius of curvature against the swept path's own curvature.
        BRepAdaptor_Curve path(s.axis->path);
        BRepLProp_CLProps props(path, (path.FirstParameter() + path.LastParameter()) / 2, 2, 1e-9);
        EXPECT_NEAR(b->curvatureRadius, 1 / props.Curvature(), 1e-3 * b->curvatureRadius);
        EXPECT_EQ(b->rightHand, h->sweep * h->rise > 0);
        // Points every 10 degrees or closer, each chord within 0.5 mm of the helix.
        ASSERT_GE(b->points.size(), 2u);
        EXPECT_LE(b->pointStep, 10 + 1e-9);
        for (std::size_t i = 0; i + 1 < b->points.size(); ++i) {
            const auto& p = b->points[i];
            const auto& q = b->points[i + 1];
            const double t = (p.turn + q.turn) / 2 * kDeg;
            const Eigen::Vector3d mid = (Eigen::Vector3d(p.x, p.y, p.z) + Eigen::Vector3d(q.x, q.y, q.z)) / 2;
            const double hand = b->rightHand ? 1 : -1;
            const Eigen::Vector3d onHelix(b->planRadius * std::cos(t), hand * b->planRadius * std::sin(t),
                                          b->risePerTurn * t / (2 * std::numbers::pi));
            EXPECT_LE((mid - onHelix).norm() * mm, 0.5 + 1e-9);
            // Points lie on the helix of the record (radius and climb).
            EXPECT_NEAR(std::hypot(p.x, p.y), b->planRadius, 1e-9 * b->planRadius);
        }
        EXPECT_NEAR(b->points.back().along, b->developedLength, 1e-6 * b->developedLength);
        // The bender's table replayed from feed, rotation and bend lands on the point table's polygon.
        std::vector<Eigen::Vector3d> replay = Replay(*b);
        ASSERT_EQ(replay.size(), b->points.size());
        Eigen::Matrix3Xd from(3, replay.size()), to(3, replay.size());
        for (std::size_t i = 0; i < replay.size(); ++i) {
            from.col(static_cast<Eigen::Index>(i)) = replay[i];
            to.col(static_cast<Eigen::Index>(i)) = Eigen::Vector3d(b->points[i].x, b->points[i].y, b->points[i].z);
        }
        const Eigen::Matrix4d fit = Eigen::umeyama(from, to, false);
        double worst = 0;
        for (std::size_t i = 0; i < replay.size(); ++i) {
            const Eigen::Vector3d moved = (fit * replay[i].homogeneous()).head<3>();
            worst = std::max(worst, (moved - to.col(static_cast<Eigen::Index>(i))).norm());
        }
        EXPECT_LT(worst * mm, 0.05);
        // A mirror image would fit only mirrored: the replay turns the same way as the helix.
        const Eigen::Matrix3d turn = fit.topLeftCorner<3, 3>();
        EXPECT_GT(turn.determinant(), 0);
    }
    EXPECT_GE(members, 3);
}

INSTANTIATE_TEST_SUITE_P(Staircases, Bending, testing::Values(HelixCase{"default"}, HelixCase{"imperial"},
                                                              HelixCase{"lefthand"}),
                         [](const auto& info) { return std::string(info.param.variant); });

TEST(Bending, HandFollowsTheStairsTurn) {
    const auto hand = [](const char* variant) {
        const auto& model = Built(variant);
        for (const auto& s : model.solids)
            if (s.kind == "handrail") return sheets::BendingOf(model, s.id, 0)->rightHand;
        ADD_FAILURE() << "no handrail";
        return false;
    };
    EXPECT_NE(hand("default"), hand("lefthand"));
}

TEST(Bending, DieRadiusChangesFeedsNotTheLine) {
    const auto& model = Built("default");
    for (const auto& s : model.solids) {
        if (s.kind != "handrail") continue;
        const auto standard = sheets::BendingOf(model, s.id, 0), wide = sheets::BendingOf(model, s.id, 400);
        ASSERT_TRUE(standard && wide);
        EXPECT_DOUBLE_EQ(wide->bendRadius, 400);
        EXPECT_NEAR(standard->bendRadius, 3 * 42.4, 1e-9);
        EXPECT_LT(wide->steps.front().feed, standard->steps.front().feed);
        EXPECT_EQ(wide->points.size(), standard->points.size());
        return;
    }
    FAIL() << "no handrail";
}

} // namespace
