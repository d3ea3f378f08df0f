// Solids from element records checked by invariants: volumes, lengths, bounding boxes, fits, bad records.
#include "GeneratedStaircases.h"
#include "GeometryFixture.h"

#include "workbench/solids/ModelSolids.h"
#include "workbench/solids/Quantities.h"
#include "workbench/solids/Sections.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <gp_Lin.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "SolidMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <numbers>
#include <sstream>

namespace {

using namespace wb::geometry;
using geometry_fixture::Dump;
using geometry_fixture::Element;
using json = nlohmann::json;
constexpr double kPi = std::numbers::pi;

using geometry_fixture::Volume;

Bnd_Box Box(const TopoDS_Shape& s) {
    Bnd_Box b;
    BRepBndLib::AddOptimal(s, b, false, false);
    return b;
}

testing::AssertionResult Near(double actual, double expected, double relative) {
    if (std::abs(actual - expected) <= relative * std::abs(expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << relative * 100 << " % of " << expected;
}

bool Inside(const TopoDS_Shape& s, double x, double y, double z) {
    BRepClass3d_SolidClassifier c(s, gp_Pnt(x, y, z), 1e-6);
    return c.State() == TopAbs_IN;
}

class SolidsTest : public testing::Test {
protected:
    ModelSolids Build(const json& dump) { return BuildModelSolids(dump, catalogs, messages); }
    wb::Catalogs catalogs = geometry_fixture::Catalogs();
    std::ostringstream messages;
};

TEST_F(SolidsTest, MemberVolumeIsSectionAreaTimesLengthForEveryShape) {
    struct Case {
        const char* profile;
        double area;
    };
    const double chs = kPi / 4 * (193.7 * 193.7 - (193.7 - 16) * (193.7 - 16));
    const Case cases[] = {
        {"CHS 193.7x8.0", chs},
        {"FL 40x8", 40 * 8},
        {"L 50x50x5", 5 * (50 + 50 - 5)},
        {"IPE 200", 2 * 100 * 8.5 + (200 - 17) * 5.6},
        {"SHS 50x50x3.0", 50 * 50 - 44 * 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const double length = 3870;
        const auto model = Build(Dump({Element(2, "CreateMember", {c.profile, {0, 0, 10}, {0, 1, 0}, {0, 0, 1}, length,
                                                                   0, "S235JR", 1})}));
        ASSERT_EQ(model.solids.size(), 1u) << messages.str();
        EXPECT_TRUE(Near(Volume(model.solids[0].shape), c.area * length, 1e-6));
        const Bnd_Box b = Box(model.solids[0].shape);
        EXPECT_NEAR(b.CornerMin().Z(), 10, 1e-6);
        EXPECT_NEAR(b.CornerMax().Z(), 10 + length, 1e-6);
        EXPECT_TRUE(Near(QuantitiesOf(model.records.elements[0], model.records, catalogs).volume, c.area * length, 1e-9));
    }
}

TEST_F(SolidsTest, MemberSectionFollowsItsOrientation) {
    // A flat bar 8 thick along the orientation vector (world y here) and 40 wide across it (y = z × x).
    const auto model = Build(Dump({Element(2, "CreateMember", {"FL 40x8", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1000, 0, "S235JR", -3})}));
    ASSERT_EQ(model.solids.size(), 1u) << messages.str();
    const Bnd_Box b = Box(model.solids[0].shape);
    EXPECT_NEAR(b.CornerMax().Y() - b.CornerMin().Y(), 8, 1e-6);
    EXPECT_NEAR(b.CornerMax().Z() - b.CornerMin().Z(), 40, 1e-6);
}

TEST_F(SolidsTest, BasePlateWithFourHoles) {
    const auto model = Build(Dump({Element(3, "CreatePlate", {350, 350, 10, 2, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, "S235JR", 5},
                                           {{{"op", "AddHoles"}, {"args", {18, 280, 280, 2, 2, {-140, 140, 0}, {0, 0, 1}, 1, 0, 0}}}})}));
    ASSERT_EQ(model.solids.size(), 1u) << messages.str();
    const TopoDS_Shape& plate = model.solids[0].shape;
    EXPECT_TRUE(Near(Volume(plate), (350.0 * 350 - 4 * kPi * 9 * 9) * 10, 1e-6));
    const Bnd_Box b = Box(plate);
    EXPECT_NEAR(b.CornerMin().X(), -175, 1e-6);
    EXPECT_NEAR(b.CornerMax().Y(), 175, 1e-6);
    EXPECT_NEAR(b.CornerMin().Z(), 0, 1e-6);  // the tube stands on its top face
    EXPECT_NEAR(b.CornerMax().Z(), 10, 1e-6);
    for (double x : {-140.0, 140.0})
        for (double y : {-140.0, 140.0}) EXPECT_FALSE(Inside(plate, x, y, 5)) << x << ", " << y;
    EXPECT_TRUE(Inside(plate, 0, 0, 5));
}

TEST_F(SolidsTest, OffsetPlateMovesTheBodyInItsOwnAxes) {
    // Connection plate: normal outward (x), x direction V × Z = -y, so its own y points down.
    const auto model = Build(Dump({Element(5, "CreatePlate", {150, 50, 10, 3, {831, 0, 500}, {0, -1, 0}, {1, 0, 0}, 1, "S235JR", -6},
                                           {{{"op", "OffsetPlate"}, {"args", {0.0, 25.0, 3, -26.2}}}})}));
    ASSERT_EQ(model.solids.size(), 1u) << messages.str();
    const Bnd_Box b = Box(model.solids[0].shape);
    EXPECT_NEAR(b.CornerMax().Z(), 500, 1e-6);  // upper edge at the step top
    EXPECT_NEAR(b.CornerMin().Z(), 450, 1e-6);
    EXPECT_NEAR(b.CornerMax().X(), 831 - 21.2, 1e-6);  // against the post's inner face
    EXPECT_NEAR(b.CornerMin().X(), 831 - 31.2, 1e-6);
}

TEST_F(SolidsTest, HelixMemberFollowsTheTrueHelix) {
    struct Case {
        const char* label;
        double sweep;
    };
    for (const Case c : {Case{"left", 5.1}, Case{"right", -5.1}}) {
        SCOPED_TRACE(c.label);
        const double r = 831.2, rise = 2700, z0 = 1158.8;
        const auto model = Build(Dump({Element(20, "CreateHelixMember", {{r, 0, z0}, c.sweep, {0, 0, 1}, {0, 0, 0}, rise,
                                                                         "CHS 42.4x2.5", 0, "S235JR", 2})}));
        ASSERT_EQ(model.solids.size(), 1u) << messages.str();
        const ElementSolid& s = model.solids[0];
        const double helix = std::hypot(r * c.sweep, rise);
        ASSERT_TRUE(s.axis);
        EXPECT_TRUE(Near(s.axis->length, helix, 1e-6));
        EXPECT_TRUE(Near(QuantitiesOf(model.records.elements[0], model.records, catalogs).length.value(), helix, 1e-12));
        const double area = kPi / 4 * (42.4 * 42.4 - 37.4 * 37.4);
        EXPECT_TRUE(Near(Volume(s.shape), area * helix, 2e-3));
        // The end lies where the right-hand rule puts it, a negative sweep turning clockwise seen from above.
        EXPECT_NEAR(s.axis->end.X(), r * std::cos(c.sweep), 1e-3);
        EXPECT_NEAR(s.axis->end.Y(), r * std::sin(c.sweep), 1e-3);
        EXPECT_NEAR(s.axis->end.Z(), z0 + rise, 1e-3);
    }
}

TEST_F(SolidsTest, HelixFlatStaysUpright) {
    // A flat bar 8 deep keeps its depth vertical all round: a level half turn is exactly 8 tall and 40 wide.
    const auto model = Build(Dump({Element(30, "CreateHelixMember", {{800, 0, 0}, kPi, {0, 0, 1}, {0, 0, 0}, 0.0,
                                                                     "FL 40x8", 0, "S235JR", -5})}));
    ASSERT_EQ(model.solids.size(), 1u) << messages.str();
    const Bnd_Box b = Box(model.solids[0].shape);
    EXPECT_NEAR(b.CornerMax().Z() - b.CornerMin().Z(), 8, 0.05);
    EXPECT_NEAR(b.CornerMin().X(), -820, 0.05);
}

// The point where the line leaves the solid last.
gp_Pnt Farthest(const TopoDS_Shape& solid, const gp_Lin& line) {
    BRepIntCurveSurface_Inter hits;
    gp_Pnt farthest = line.Location();
    double along = -1e300;
    for (hits.Init(solid, line, 1e-7); hits.More(); hits.Next())
        if (hits.W() > along) {
            along = hits.W();
            farthest = hits.Pnt();
        }
    return farthest;
}

// How far the point lies above or below the plane through the path's nearest point that holds the path's tangent
// and is square to `up` made square to that tangent.
double OffCentrePlane(const gp_Pnt& p, const TopoDS_Edge& path, const gp_Dir& up) {
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(path, first, last);
    GeomAPI_ProjectPointOnCurve nearest(p, curve, first, last);
    gp_Pnt on;
    gp_Vec tangent;
    curve->D1(nearest.LowerDistanceParameter(), on, tangent);
    gp_Vec z(up);
    z -= tangent.Normalized() * z.Dot(tangent.Normalized());
    return std::abs(gp_Vec(on, p).Dot(z.Normalized()));
}

double Gap(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepExtrema_DistShapeShape d(a, b);
    return d.IsDone() && d.NbSolution() > 0 ? d.Value() : 1e9;
}

TEST_F(SolidsTest, FittedEndsAreCopedToTheirPartners) {
    const auto model = Build(geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed("default")));
    EXPECT_EQ(messages.str(), "");
    const ElementSolid* handrail = nullptr;
    for (const auto& s : model.solids)
        if (s.kind == "handrail") handrail = &s;
    ASSERT_TRUE(handrail);

    // A post ran to the handrail's centre line; coped, it rests against the handrail's outline and keeps out of it.
    // Its wall meets the handrail all round, also where the sloping handrail's underside stands above that line:
    // every line up the wall ends on the handrail, or on its centre plane beside it.
    int posts = 0;
    for (const auto& post : model.solids) {
        if (post.kind != "post") continue;
        ++posts;
        SCOPED_TRACE(post.name);
        const auto& rec = std::get<MemberRecord>(model.RecordOf(post).data);
        const double area = kPi / 4 * (48.3 * 48.3 - 41.9 * 41.9);
        EXPECT_LT(Volume(post.shape), area * rec.length - 1000);
        EXPECT_LT(std::abs(Volume(BRepAlgoAPI_Common(post.shape, handrail->shape).Shape())), 1.0);
        EXPECT_LT(Gap(post.shape, handrail->shape), 1.0);  // a fit-up gap the weld bridges
        const gp_Dir up = post.axis->startTangent;
        const gp_Ax3 across(post.axis->start, up);
        for (int i = 0; i < 24; ++i) {
            const double psi = 2 * kPi * i / 24, r = 48.3 / 2 - 0.05;
            const gp_Pnt foot = post.axis->start.Translated(gp_Vec(across.XDirection()) * (r * std::cos(psi)) +
                                                            gp_Vec(across.YDirection()) * (r * std::sin(psi)));
            const gp_Pnt top = Farthest(post.shape, gp_Lin(foot, up));
            if (OffCentrePlane(top, handrail->axis->path, up) < 0.5) continue;  // beside the handrail
            EXPECT_LT(PointDistance(top, handrail->axis->path) - 42.4 / 2, 1.0) << "at " << 15 * i << " degrees";
        }
    }
    EXPECT_GT(posts, 2);

    // The welds at the post tops lie in the corner between post and handrail: no point of them is further than a
    // leg from either, and the fit-up gap of up to half a leg that they bridge.
    int topWelds = 0;
    for (const auto& weld : model.solids) {
        const auto* w = std::get_if<WeldRecord>(&model.RecordOf(weld).data);
        if (!w) continue;
        const ElementSolid* first = model.Find(w->first);
        const ElementSolid* second = model.Find(w->second);
        ASSERT_TRUE(first && second);
        if (!((first->kind == "post" && second == handrail) || (second->kind == "post" && first == handrail))) continue;
        ++topWelds;
        SCOPED_TRACE(weld.name);
        const double leg = w->thickness * std::numbers::sqrt2;
        const ElementSolid& post = first == handrail ? *second : *first;
        for (TopExp_Explorer v(weld.shape, TopAbs_VERTEX); v.More(); v.Next()) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
            EXPECT_LT(PointDistance(p, post.shape), 1.5 * leg + 0.01);
            // The handrail is a tube round its path: measured from that, not from its many faces.
            EXPECT_LT(PointDistance(p, handrail->axis->path) - 42.4 / 2, 1.5 * leg + 0.01);
        }
    }
    EXPECT_EQ(topWelds, posts);

    // A rail segment runs from post axis to post axis; coped, its ends follow the posts' surfaces: the saddle
    // reaches past where the centre line leaves the post, and the rim touches the post all round.
    int segments = 0;
    for (const auto& s : model.solids) {
        if (s.kind != "lowerrail" && s.kind != "middlerail") continue;
        const auto& rec = std::get<HelixRecord>(model.RecordOf(s).data);
        BuiltElement rail;
        rail.axis = s.axis;
        HelixTrim exits;
        for (const auto& fit : model.RecordOf(s).fits) {
            const ElementSolid* post = model.Find(fit.to);
            ASSERT_TRUE(post);
            BuiltElement p;
            p.id = post->id;
            p.shape = post->shape;
            p.axis = post->axis;
            TrimHelixEnd(rail, p, 0, exits);
            EXPECT_LT(Gap(s.shape, post->shape), 0.5) << s.name;
        }
        ++segments;
        const double centreLine = HelixLength(rec) * (exits.to - exits.from);
        EXPECT_GT(s.cutLength, centreLine + 1) << s.name;
        const double tip = std::sqrt(std::pow(48.3 / 2 + 0.09, 2) - std::pow(33.7 / 2, 2));
        EXPECT_NEAR(s.cutLength, HelixLength(rec) - static_cast<double>(model.RecordOf(s).fits.size()) * tip, 0.5)
            << s.name;
    }
    EXPECT_GT(segments, 8);
}

// Posts under the handrail, rails between posts and their welds are worked out once and placed many times, each
// where its own parts are; a build that keeps its solids builds nothing twice.
TEST_F(SolidsTest, AlikeElementsShareOneSolidPlacedWhereTheirPartsAre) {
    const auto records = ReadModelRecords(geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed("default")),
                                          messages);
    SolidCache kept;
    const auto model = BuildModelSolids(records, catalogs, messages, {}, &kept);
    EXPECT_EQ(messages.str(), "");
    std::map<std::string, std::set<const void*>> distinct;
    std::map<std::string, int> count;
    for (const auto& s : model.solids) {
        // Line welds (plates to treads) are counted apart from the ring welds round the rails.
        const auto& data = model.RecordOf(s).data;
        const std::string kind = std::holds_alternative<LineWeldRecord>(data) ? "line weld" : s.kind;
        distinct[kind].insert(s.shape.TShape().get());
        ++count[kind];
        std::vector<int> joined;
        if (const auto* w = std::get_if<WeldRecord>(&data)) joined = {w->first, w->second};
        if (const auto* w = std::get_if<LineWeldRecord>(&data)) joined = {w->first, w->second};
        for (int part : joined) {
            const ElementSolid* p = model.Find(part);
            ASSERT_TRUE(p);
            EXPECT_LT(Gap(s.shape, p->shape), 0.5) << s.name << " and " << p->name;
        }
    }
    for (const char* kind : {"post", "weld", "line weld", "lowerrail", "middlerail"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(count[kind], 2);
        EXPECT_LT(distinct[kind].size(), static_cast<std::size_t>(count[kind]));
    }

    const std::size_t keptShapes = kept.shapes.Size(), keptWelds = kept.welds.Size();
    const auto again = BuildModelSolids(records, catalogs, messages, {}, &kept);
    ASSERT_EQ(again.solids.size(), model.solids.size());
    for (std::size_t i = 0; i < model.solids.size(); ++i)
        EXPECT_EQ(again.solids[i].shape.TShape(), model.solids[i].shape.TShape()) << model.solids[i].name;
    EXPECT_EQ(kept.shapes.Size(), keptShapes);
    EXPECT_EQ(kept.welds.Size(), keptWelds);
}

TEST_F(SolidsTest, BadRecordsAreReportedAndTheRestIsBuilt) {
    json elements = {
        Element(2, "CreateMember", {"CHS 193.7x8.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000, 0, "S235JR", 1}),
        Element(3, "CreatePlate", {350, 350}),                                                     // arguments missing
        Element(4, "CreateMember", {"NO SUCH 1", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000, 0, "", 1}),  // unknown profile
        Element(5, "CreateMember", {"CHS 42.4x2.5", {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1000, 0, "", -3}),  // no axis
        Element(6, "CreateUserObject", {"HELKO_CHECKER_MM", "CP 999", {0, 0, 180}, {0, 0, 1}, {1, 0, 0}, "", "", -2}),
        Element(7, "CreateWeld", {2, 3, 0, 5, 1, 0, 10}),  // its partner was never built
        Element(8, "Explode", json::array()),
        json("not an element"),
        Element(9, "CreateUserObject", {"HELKO_CHECKER_MM", "CP 800 / 22.5", {0, 0, 180}, {0, 0, 1}, {1, 0, 0}, "", "", -2}),
        Element(10, "CreateMember", {"CHS 42.4x2.5", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000, 0, "", -3, 7}),  // one too many
    };
    const auto model = Build(Dump(elements));
    ASSERT_EQ(model.solids.size(), 2u);
    EXPECT_EQ(model.solids[0].id, 2);
    EXPECT_EQ(model.solids[1].id, 9);
    const std::string text = messages.str();
    for (const char* id : {"element 3 ", "element 4 ", "element 5 ", "element 6 ", "element 7 ", "element 8 ", "element 0 "})
        EXPECT_NE(text.find(id), std::string::npos) << id << " in:\n" << text;
    // A layout the field tables do not know is named, never read by guessing positions.
    for (const char* named : {"CreatePlate: a record of 2 arguments; its layout has 10",
                              "CreateMember: a record of 9 arguments; its layout has 8", "unknown operation Explode"})
        EXPECT_NE(text.find(named), std::string::npos) << named << " in:\n" << text;
}

TEST_F(SolidsTest, StepIsTheSectorTreadWithSleeveNosingAndEdge) {
    const auto model = Build(Dump({Element(9, "CreateUserObject", {"HELKO_CHECKER_MM", "CP 800 / 22.5", {0, 0, 180}, {0, 0, 1},
                                                                   {0, 1, 0}, "", "", -2})}));
    ASSERT_EQ(model.solids.size(), 1u) << messages.str();
    const TopoDS_Shape& step = model.solids[0].shape;
    const Bnd_Box b = Box(step);
    EXPECT_NEAR(b.CornerMax().Z(), 180, 1e-6);            // the insertion point is the tread's top
    EXPECT_NEAR(b.CornerMin().Z(), 0, 1e-6);              // the sleeve hangs a rise below
    EXPECT_NEAR(b.CornerMax().Y(), 800, 1e-3);            // the step's direction runs to its radius
    EXPECT_TRUE(Inside(step, 0, 500, 177));
    EXPECT_FALSE(Inside(step, 0, 0, 177));                // the tube passes through the sleeve
    // The edge the railing plates are bolted to: flat, 70 deep below the top, 240 long across the step's middle.
    for (double x : {-119.0, 0.0, 119.0}) EXPECT_TRUE(Inside(step, x, 797, 111)) << x;
    EXPECT_FALSE(Inside(step, 0, 797, 109));
    EXPECT_FALSE(Inside(step, 121, 797, 150));
    EXPECT_NEAR(b.CornerMax().Y(), 800, 1e-3);            // its outer face on the step's radius
}

} // namespace
