// One triangulation of every solid, fine enough for viewing, shared by the mesh-based writers.
#include "workbench/geometry/Exporters.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>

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
    p.InParallel = true;
    for (const ElementSolid& s : model.solids) BRepMesh_IncrementalMesh(s.shape, p);
}

} // namespace wb::geometry
