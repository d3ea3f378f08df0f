// Binary STL of every solid's triangulation, written into the stream.
#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/mesh/MeshSolids.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wb::geometry {

namespace {

void PutFloat(std::string& buf, double v) {
    const float f = static_cast<float>(v);
    char b[4];
    std::memcpy(b, &f, 4);
    buf.append(b, 4);
}

} // namespace

void WriteStl(const ModelSolids& model, std::ostream& out) {
    MeshSolids(model);
    std::string body;
    std::uint32_t count = 0;
    for (const ElementSolid& s : model.solids) {
        for (TopExp_Explorer ex(s.shape, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            TopLoc_Location loc;
            const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
            if (tri.IsNull()) continue;
            const gp_Trsf trsf = loc.Transformation();
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            for (int i = 1; i <= tri->NbTriangles(); ++i) {
                int n1, n2, n3;
                tri->Triangle(i).Get(n1, n2, n3);
                if (reversed) std::swap(n2, n3);
                const gp_Pnt p1 = tri->Node(n1).Transformed(trsf), p2 = tri->Node(n2).Transformed(trsf),
                             p3 = tri->Node(n3).Transformed(trsf);
                gp_Vec n = gp_Vec(p1, p2).Crossed(gp_Vec(p1, p3));
                if (n.Magnitude() > 0) n.Normalize();
                for (double v : {n.X(), n.Y(), n.Z()}) PutFloat(body, v);
                for (const gp_Pnt& p : {p1, p2, p3})
                    for (double v : {p.X(), p.Y(), p.Z()}) PutFloat(body, v);
                body.append(2, '\0');
                ++count;
            }
        }
    }
    std::string header = "helko staircase";
    header.resize(80, ' ');
    out.write(header.data(), 80);
    char c[4];
    std::memcpy(c, &count, 4);  // little-endian hosts only, as the format itself
    out.write(c, 4);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
}

} // namespace wb::geometry
