// Staircases made by the component, exported and read back independently: STEP through the kernel's reader and a
// viewer's coarse meshing, glTF through our own reader; every element must come back whole.
#include "GeneratedStaircases.h"
#include "GeometryFixture.h"
#include "GlbReader.h"
#include "StepReadBack.h"

#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/solids/ModelSolids.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "SolidMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using namespace wb::geometry;

using geometry_fixture::Volume;

using geometry_fixture::Area;

// Triangle area of the meshes the export made (the STL and the drawings are drawn from them).
double MeshArea(const TopoDS_Shape& s) {
    double area = 0;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (tri.IsNull()) continue;
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            area += gp_Vec(tri->Node(a), tri->Node(b)).Crossed(gp_Vec(tri->Node(a), tri->Node(c))).Magnitude() / 2;
        }
    }
    return area;
}

// Edges of the export's mesh that only one triangle uses, points within a thousandth of a model unit taken as one:
// a crack where two faces' meshes do not meet.
int OpenMeshEdges(const TopoDS_Shape& s) {
    const double cell = 1e-3;
    std::map<std::array<long long, 3>, std::vector<std::pair<gp_Pnt, int>>> grid;
    int points = 0;
    const auto id = [&](const gp_Pnt& p) {
        const std::array<long long, 3> key{std::llround(p.X() / cell), std::llround(p.Y() / cell),
                                           std::llround(p.Z() / cell)};
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = grid.find({key[0] + dx, key[1] + dy, key[2] + dz});
                    if (it == grid.end()) continue;
                    for (const auto& [q, n] : it->second)
                        if (q.Distance(p) < cell) return n;
                }
        grid[key].emplace_back(p, points);
        return points++;
    };
    std::map<std::pair<int, int>, int> uses;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (tri.IsNull()) continue;
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int n[3];
            tri->Triangle(i).Get(n[0], n[1], n[2]);
            int v[3];
            for (int k = 0; k < 3; ++k) v[k] = id(tri->Node(n[k]).Transformed(loc.Transformation()));
            for (int k = 0; k < 3; ++k)
                if (v[k] != v[(k + 1) % 3]) ++uses[std::minmax(v[k], v[(k + 1) % 3])];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : uses) open += count == 1;
    return open;
}

bool EverySolidClosed(const TopoDS_Shape& s) {
    int solids = 0;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next(), ++solids)
        for (TopExp_Explorer sh(ex.Current(), TopAbs_SHELL); sh.More(); sh.Next())
            if (!BRep_Tool::IsClosed(sh.Current())) return false;
    return solids > 0;
}

class ReadBackTest : public testing::TestWithParam<std::string> {
protected:
    wb::Catalogs catalogs = geometry_fixture::Catalogs();
    std::ostringstream messages;
};

TEST_P(ReadBackTest, EveryElementComesBackWholeFromStepAndGlb) {
    const auto& dump = geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed(GetParam()));
    const ModelSolids model = BuildModelSolids(dump, catalogs, messages);
    EXPECT_EQ(messages.str(), "");
    ASSERT_EQ(model.solids.size(), model.records.elements.size());
    ASSERT_GT(model.solids.size(), 20u);

    std::ostringstream step, glb;
    WriteStep(model, step);
    WriteGlb(model, glb);
    const auto read = geometry_fixture::ReadStepByName(step.str());
    const auto nodes = geometry_fixture::ReadGlbNodeMeshes(glb.str());
    const double m2PerUnit2 = std::pow(model.records.MillimetresPerUnit() / 1000.0, 2);

    for (const ElementSolid& s : model.solids) {
        SCOPED_TRACE(s.name);
        const auto it = read.find(s.name);
        ASSERT_NE(it, read.end());
        ASSERT_EQ(it->second.size(), 1u);
        const TopoDS_Shape& back = it->second.front();
        EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
        EXPECT_TRUE(EverySolidClosed(back));
        const double exact = Volume(s.shape);
        EXPECT_NEAR(Volume(back), exact, 1e-3 * exact);
        EXPECT_EQ(geometry_fixture::UnmeshedFaces(back), 0);
        EXPECT_NEAR(geometry_fixture::CoarseMeshVolume(back), exact, 0.05 * exact);

        const auto node = nodes.find(s.name);
        ASSERT_NE(node, nodes.end());
        const double exactArea = Area(s.shape);
        EXPECT_NEAR(node->second.area, exactArea * m2PerUnit2, 0.03 * exactArea * m2PerUnit2);
        EXPECT_NEAR(MeshArea(s.shape), exactArea, 0.03 * exactArea);
        EXPECT_EQ(OpenMeshEdges(s.shape), 0);
    }
}

// Units, placement and a railing with few posts change what the files carry; the left hand and posts on every step
// (clash-checked and kept as dumps) only add more of the same parts, at minutes each under the sanitizers.
INSTANTIATE_TEST_SUITE_P(Variants, ReadBackTest, testing::Values("default", "imperial", "posts9", "rotated"),
                         [](const auto& info) { return info.param; });

} // namespace
