// One triangulation of every distinct solid, fine enough for viewing, shared by the mesh-based writers; a solid
// placed many times is meshed once.
#include "workbench/geometry/Exporters.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopoDS_Compound.hxx>

#include <set>

namespace wb::geometry {

void MeshSolids(const ModelSolids& model) {
    // About half a millimetre of chord error; angular steps keep small tubes round.
    IMeshTools_Parameters p;
    p.Deflection = 0.5 / model.records.MillimetresPerUnit();
    p.Angle = 0.35;
    // Swept surfaces need the surface check, or a short helix keeps only its end rings; a loose interior tolerance
    // keeps the long ones from splitting into tens of thousands of triangles.
    p.ControlSurfaceDeflection = true;
    p.DeflectionInterior = 10.0 / model.records.MillimetresPerUnit();
    p.AngleInterior = 1.0;
    // One run over all of them: the mesher works its faces in parallel and keeps faces that solids share (a
    // holed tread and the plain one) consistent.
    p.InParallel = true;

    std::set<const void*> seen;
    BRep_Builder builder;
    TopoDS_Compound distinct;
    builder.MakeCompound(distinct);
    for (const ElementSolid& s : model.solids)
        if (seen.insert(s.shape.TShape().get()).second) builder.Add(distinct, s.shape.Located(TopLoc_Location()));
    BRepMesh_IncrementalMesh(distinct, p);
}

} // namespace wb::geometry
