// One triangulation of every solid, fine enough for viewing, shared by the mesh-based writers.
#include "workbench/geometry/Exporters.h"

#include <BRepMesh_IncrementalMesh.hxx>

namespace wb::geometry {

void MeshSolids(const ModelSolids& model) {
    // About half a millimetre of chord error; angular steps keep small tubes round.
    const double deflection = 0.5 / model.records.MillimetresPerUnit();
    for (const ElementSolid& s : model.solids) BRepMesh_IncrementalMesh(s.shape, deflection, false, 0.35, true);
}

} // namespace wb::geometry
