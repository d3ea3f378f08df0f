// One triangulation of every distinct solid, fine enough for viewing, shared by the mesh-based writers; a solid
// placed many times is meshed once.
#include "workbench/geometry/Exporters.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopoDS_Compound.hxx>

#include <set>

namespace wb::geometry {

double MeshDeflection(double millimetresPerUnit) { return 0.5 / millimetresPerUnit; }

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
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull() && seen.insert(s.TShape().get()).second) builder.Add(distinct, s.Located(TopLoc_Location()));
    BRepMesh_IncrementalMesh(distinct, p);
}

void MeshSolids(const ModelSolids& model) {
    std::vector<TopoDS_Shape> shapes;
    shapes.reserve(model.solids.size());
    for (const ElementSolid& s : model.solids) shapes.push_back(s.shape);
    MeshDistinctSolids(shapes, model.records.MillimetresPerUnit());
}

} // namespace wb::geometry
