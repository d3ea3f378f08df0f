// The kernel's polygonal hidden-line removal on meshes made here (shapes already meshed keep theirs).
#include "workbench/fabrication/sheets/Projection.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace wb::sheets {

namespace {

void AddEdges(const TopoDS_Shape& shape, ViewLines& view, double deflection) {
    if (shape.IsNull()) return;
    const auto add = [&](const gp_Pnt& a, const gp_Pnt& b) {
        view.lines.push_back({{a.X(), a.Y()}, {b.X(), b.Y()}});
        for (const gp_Pnt& p : {a, b}) {
            view.extent.x0 = std::min(view.extent.x0, p.X());
            view.extent.x1 = std::max(view.extent.x1, p.X());
            view.extent.y0 = std::min(view.extent.y0, p.Y());
            view.extent.y1 = std::max(view.extent.y1, p.Y());
        }
    };
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        if (c.GetType() == GeomAbs_Line) {
            add(c.Value(c.FirstParameter()), c.Value(c.LastParameter()));
            continue;
        }
        GCPnts_QuasiUniformDeflection pts(c, 0.5 * deflection);
        if (!pts.IsDone()) continue;
        for (int i = 1; i < pts.NbPoints(); ++i) add(pts.Value(i), pts.Value(i + 1));
    }
}

} // namespace

ViewLines Project(const std::vector<TopoDS_Shape>& shapes, const gp_Ax2& viewer, double deflection) {
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    for (const auto& s : shapes) {
        BRepMesh_IncrementalMesh(s, deflection, false, 0.5, false);
        algo->Load(s);
    }
    algo->Projector(HLRAlgo_Projector(viewer));
    algo->Update();
    HLRBRep_PolyHLRToShape hlr;
    hlr.Update(algo);
    ViewLines view;
    AddEdges(hlr.VCompound(), view, deflection);
    AddEdges(hlr.OutLineVCompound(), view, deflection);
    return view;
}

Pt ProjectPoint(const gp_Pnt& p, const gp_Ax2& viewer) {
    const gp_Vec d(viewer.Location(), p);
    return {d.Dot(gp_Vec(viewer.XDirection())), d.Dot(gp_Vec(viewer.YDirection()))};
}

} // namespace wb::sheets
