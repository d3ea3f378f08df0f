// One triangulation of every distinct solid, fine enough for viewing, shared by the mesh-based writers; a solid
// placed many times is meshed once.
#include "workbench/mesh/MeshSolids.h"
#include "workbench/mesh/GridMesh.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <set>

namespace wb::geometry {

double MeshDeflection(double millimetresPerUnit) { return 0.5 / millimetresPerUnit; }

namespace {

bool Meshed(const TopoDS_Shape& solid) {
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        TopLoc_Location loc;
        if (BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc).IsNull()) return false;
    }
    return true;
}

} // namespace

void MeshDistinctSolids(const std::vector<TopoDS_Shape>& shapes, double millimetresPerUnit) {
    // About half a millimetre of chord error; angular steps keep small tubes round.
    IMeshTools_Parameters p;
    p.Deflection = MeshDeflection(millimetresPerUnit);
    p.Angle = 0.35;
    // Swept surfaces need the surface check, or a short helix keeps only its end rings; a loose interior tolerance
    // keeps the long ones from splitting into tens of thousands of triangles.
    p.ControlSurfaceDeflection = true;
    p.DeflectionInterior = 10.0 / millimetresPerUnit;
    p.AngleInterior = 1.0;
    // One run over all of them: the mesher works its faces in parallel and keeps faces that solids share (a
    // holed tread and the plain one) consistent, and never meshes one face from two threads.
    p.InParallel = true;

    std::set<const void*> seen;
    BRep_Builder builder;
    TopoDS_Compound distinct;
    builder.MakeCompound(distinct);
    bool any = false;
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull() && seen.insert(s.TShape().get()).second && !Meshed(s)) {
            builder.Add(distinct, s.Located(TopLoc_Location()));
            any = true;
        }
    // Solids kept from an earlier export or view are meshed already: the mesher would only check them again.
    if (!any) return;
    // Curved faces of four sides (swept rails, lofted welds, halves of tubes) take a grid, at a fraction of the
    // mesher's cost; the mesher keeps those and meshes the rest to meet them.
    GridMeshFourSidedFaces(distinct, p.Deflection, p.Angle);
    BRepMesh_IncrementalMesh(distinct, p);
}

void MeshSolids(const ModelSolids& model) {
    std::vector<TopoDS_Shape> shapes;
    shapes.reserve(model.solids.size());
    for (const ElementSolid& s : model.solids) shapes.push_back(s.shape);
    MeshDistinctSolids(shapes, model.records.MillimetresPerUnit());
}

} // namespace wb::geometry
