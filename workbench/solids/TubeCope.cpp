// A round rail's end coped to a straight round post without a boolean: the end piece's walls trimmed on the saddle.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/InterpolatedEdge.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Standard_Failure.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <vector>

namespace wb::geometry {

namespace {

constexpr int kSamples = 48;  // per half wall: the saddle is smooth, and interpolated to a micrometre
constexpr double kTolerance = 1e-7;

// Where a stretch from inside the post's outline (t = 0) to outside it (t = 1) crosses the outline; none when it
// does not start inside and end outside. Regula falsi, with the Illinois step that keeps both ends moving.
template <class F>
std::optional<double> Crossing(F&& outside) {
    double a = 0, b = 1, fa = outside(a), fb = outside(b);
    if (fa >= 0 || fb <= 0) return std::nullopt;
    int side = 0;
    for (int i = 0; i < 60 && b - a > 1e-13; ++i) {
        const double c = (a * fb - b * fa) / (fb - fa), fc = outside(c);
        if (std::abs(fc) < 1e-11) return c;
        if (fc < 0) {
            a = c;
            fa = fc;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) fa /= 2;
            side = 1;
        }
    }
    return (a + b) / 2;
}

struct Wall {
    TopoDS_Face face;       // as it stands in the solid
    TopoDS_Edge capEdge;    // on the end face
    TopoDS_Edge sides[2];   // running along the member, at the cap edge's first and last vertex
};

class Coping {
public:
    Coping(const gp_Ax1& axis, double radius) : axis_(axis), radius_(radius) {}

    std::optional<TopoDS_Shape> Apply(const TopoDS_Shape& tube, const gp_Pnt& end) {
        const TopoDS_Face cap = EndFace(tube, end);
        if (cap.IsNull()) return std::nullopt;
        TopExp::MapShapesAndAncestors(tube, TopAbs_EDGE, TopAbs_FACE, edgeFaces_);
        std::vector<Wall> walls;
        for (TopExp_Explorer ex(cap, TopAbs_EDGE); ex.More(); ex.Next()) {
            const auto wall = WallAt(TopoDS::Edge(ex.Current()), cap);
            if (!wall) return std::nullopt;
            walls.push_back(*wall);
        }
        if (walls.size() != 4) return std::nullopt;
        for (const Wall& w : walls)
            for (const TopoDS_Edge& side : w.sides)
                if (!TrimSide(side, w.capEdge)) return std::nullopt;
        if (!PlaceSurface(walls, cap)) return std::nullopt;
        for (const Wall& w : walls)
            if (!Saddle(w)) return std::nullopt;

        BRepTools_ReShape reshape;
        for (TopTools_DataMapIteratorOfDataMapOfShapeShape it(trimmedSides_); it.More(); it.Next())
            reshape.Replace(it.Key(), it.Value());
        for (TopTools_DataMapIteratorOfDataMapOfShapeShape it(saddles_); it.More(); it.Next())
            reshape.Replace(it.Key(), it.Value());
        const TopoDS_Face endFace = EndFaceOnPost(cap);
        reshape.Replace(cap.Oriented(TopAbs_FORWARD), endFace);
        const TopoDS_Shape coped = reshape.Apply(tube);
        // Topology only: the new edges were given the tolerance their curves keep to, and the saddles were kept
        // inside the end piece above. The kernel's geometric pass, intersecting the wires' curves, costs more than
        // the whole cope.
        BRep_Builder b;
        for (const Wall& w : walls) {
            const TopoDS_Shape wall = reshape.Value(w.face);
            if (wall.IsNull() || wall.ShapeType() != TopAbs_FACE) return std::nullopt;
            b.NaturalRestriction(TopoDS::Face(wall), false);
            BRepLib::UpdateTolerances(wall, true);
            if (!BRepCheck_Analyzer(wall, false).IsValid()) return std::nullopt;
        }
        BRepLib::UpdateTolerances(endFace, true);
        if (!BRepCheck_Analyzer(endFace, false).IsValid()) return std::nullopt;
        return coped;
    }

private:
    double Outside(const gp_Pnt& p) const { return gp_Lin(axis_).Distance(p) - radius_; }

    // The planar end face whose plane passes nearest the fitted end.
    static TopoDS_Face EndFace(const TopoDS_Shape& tube, const gp_Pnt& end) {
        TopoDS_Face best;
        double bestDistance = 1e-3;
        for (TopExp_Explorer ex(tube, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face f = TopoDS::Face(ex.Current());
            BRepAdaptor_Surface s(f, false);
            if (s.GetType() != GeomAbs_Plane) continue;
            const double d = s.Plane().Distance(end);
            if (d < bestDistance) {
                bestDistance = d;
                best = f;
            }
        }
        return best;
    }

    // The wall on the other side of a cap edge, with the edges that run along the member from its ends.
    std::optional<Wall> WallAt(const TopoDS_Edge& capEdge, const TopoDS_Face& cap) const {
        const int i = edgeFaces_.FindIndex(capEdge);
        if (i == 0) return std::nullopt;
        Wall w;
        w.capEdge = capEdge;
        for (const TopoDS_Shape& f : edgeFaces_(i))
            if (!f.IsSame(cap)) w.face = TopoDS::Face(f);
        if (w.face.IsNull()) return std::nullopt;
        TopoDS_Vertex v[2];
        TopExp::Vertices(capEdge, v[0], v[1], false);
        int edges = 0;
        for (TopExp_Explorer ex(w.face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(ex.Current());
            if (e.IsSame(capEdge)) continue;
            ++edges;
            TopoDS_Vertex a, z;
            TopExp::Vertices(e, a, z);
            for (int k = 0; k < 2; ++k)
                if (a.IsSame(v[k]) || z.IsSame(v[k])) w.sides[k] = e;
        }
        if (edges != 3 || w.sides[0].IsNull() || w.sides[1].IsNull() || w.sides[0].IsSame(w.sides[1]))
            return std::nullopt;
        return w;
    }

    // The edge along the member cut back to where it leaves the post's outline, from its vertex away from the cap.
    bool TrimSide(const TopoDS_Edge& side, const TopoDS_Edge& capEdge) {
        const TopoDS_Edge forward = TopoDS::Edge(side.Oriented(TopAbs_FORWARD));
        if (trimmedSides_.IsBound(forward)) return true;
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(forward, first, last);
        if (curve.IsNull()) return false;
        TopoDS_Vertex a, z, c0, c1;
        TopExp::Vertices(forward, a, z);
        TopExp::Vertices(capEdge, c0, c1);
        const bool capAtLast = z.IsSame(c0) || z.IsSame(c1);
        const double inside = capAtLast ? last : first, outside = capAtLast ? first : last;
        const auto t = Crossing([&](double f) { return Outside(curve->Value(inside + f * (outside - inside))); });
        if (!t) return false;
        const double at = inside + *t * (outside - inside);
        BRep_Builder b;
        TopoDS_Vertex cut;
        b.MakeVertex(cut, curve->Value(at), kTolerance);
        sideEnds_.Bind(forward, cut);
        TopoDS_Edge trimmed;
        b.MakeEdge(trimmed, curve, BRep_Tool::Tolerance(forward));
        for (const TopoDS_Shape& f : edgeFaces_.FindFromKey(forward)) {
            const TopoDS_Face face = TopoDS::Face(f);
            double pf = 0, pl = 0;
            const TopoDS_Edge onFace = TopoDS::Edge(forward);
            const Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(onFace, face, pf, pl);
            if (pc.IsNull()) return false;
            b.UpdateEdge(trimmed, pc, face, BRep_Tool::Tolerance(forward));
        }
        const TopoDS_Vertex kept = capAtLast ? a : z;
        if (capAtLast) {
            b.Add(trimmed, kept.Oriented(TopAbs_FORWARD));
            b.Add(trimmed, cut.Oriented(TopAbs_REVERSED));
            b.Range(trimmed, first, at);
        } else {
            b.Add(trimmed, cut.Oriented(TopAbs_FORWARD));
            b.Add(trimmed, kept.Oriented(TopAbs_REVERSED));
            b.Range(trimmed, at, last);
        }
        trimmedSides_.Bind(forward, trimmed);
        return true;
    }

    // The post's surface, with its seam on the far side and its normal pointing the way the end face's does.
    bool PlaceSurface(const std::vector<Wall>& walls, const TopoDS_Face& cap) {
        gp_XYZ sum;
        for (TopTools_DataMapIteratorOfDataMapOfShapeShape it(sideEnds_); it.More(); it.Next())
            sum += BRep_Tool::Pnt(TopoDS::Vertex(it.Value())).XYZ();
        if (sideEnds_.IsEmpty()) return false;
        const gp_Pnt centre(sum / double(sideEnds_.Extent()));
        const gp_Lin line(axis_);
        gp_Vec out(line.Location(), centre);
        out -= gp_Vec(axis_.Direction()) * out.Dot(gp_Vec(axis_.Direction()));
        if (out.Magnitude() < 1e-9 || walls.empty()) return false;
        gp_Ax3 frame(axis_.Location(), axis_.Direction(), gp_Dir(out.Reversed()));
        // The end face takes the cap's place in the solid, so its surface must face the way the cap's plane did.
        BRepAdaptor_Surface plane(cap, false);
        const gp_Ax3 capAxes = plane.Plane().Position();
        const gp_Dir capNormal = capAxes.Direct() ? capAxes.Direction() : capAxes.Direction().Reversed();
        if (capNormal.Dot(gp_Dir(out)) < 0) frame.YReverse();  // a left-handed frame turns its normal inwards
        post_ = new Geom_CylindricalSurface(frame, radius_);
        return true;
    }

    // The saddle on one wall: from the cap edge's first vertex to its last, where the wall leaves the post.
    bool Saddle(const Wall& w) {
        TopLoc_Location loc;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(w.face, loc);
        double cf = 0, cl = 0;
        const TopoDS_Edge capForward = TopoDS::Edge(w.capEdge.Oriented(TopAbs_FORWARD));
        const Handle(Geom2d_Curve) capUV = BRep_Tool::CurveOnSurface(capForward, w.face, cf, cl);
        if (capUV.IsNull()) return false;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(w.face, u0, u1, v0, v1);
        const gp_Pnt2d a = capUV->Value(cf), z = capUV->Value(cl);
        const bool alongU = std::abs(a.Y() - z.Y()) < 1e-9;  // the cap edge runs along u: v runs along the member
        const bool alongV = std::abs(a.X() - z.X()) < 1e-9;
        if (alongU == alongV) return false;
        // The far end of the wall's span along the member, from the side edges' vertices away from the cap.
        const double capAt = alongU ? a.Y() : a.X();
        const double span0 = alongU ? v0 : u0, span1 = alongU ? v1 : u1;
        const double far = std::abs(span0 - capAt) > std::abs(span1 - capAt) ? span0 : span1;

        TopoDS_Vertex ends[2];
        for (int k = 0; k < 2; ++k) ends[k] = TopoDS::Vertex(sideEnds_.Find(w.sides[k].Oriented(TopAbs_FORWARD)));
        std::vector<gp_Pnt> points;
        std::vector<double> params;
        SurfaceTrace onWall{surface, loc, {}}, onPost{Handle(Geom_Surface)(post_), {}, {}};
        const gp_Trsf place = loc.Transformation();
        for (int i = 0; i <= kSamples; ++i) {
            const double s = cf + (cl - cf) * i / kSamples;
            const gp_Pnt2d uv = capUV->Value(s);
            const auto at = [&](double f) {
                const double along = capAt + f * (far - capAt);
                return alongU ? gp_Pnt2d(uv.X(), along) : gp_Pnt2d(along, uv.Y());
            };
            const auto t = Crossing([&](double f) {
                const gp_Pnt2d q = at(f);
                return Outside(surface->Value(q.X(), q.Y()).Transformed(place));
            });
            if (!t) return false;
            const gp_Pnt2d q = at(*t);
            gp_Pnt p = surface->Value(q.X(), q.Y()).Transformed(place);
            if (i == 0 || i == kSamples) p = BRep_Tool::Pnt(ends[i == 0 ? 0 : 1]);
            points.push_back(p);
            params.push_back(s);
            onWall.uv.push_back(q);
            double pu = 0, pv = 0;
            ElSLib::Parameters(post_->Cylinder(), p, pu, pv);
            onPost.uv.emplace_back(pu, pv);
        }
        // Like the cap edge, the saddle runs from the side at its first vertex to the side at its last.
        const TopoDS_Edge saddle = InterpolatedEdge(points, params, {onWall, onPost}, ends[0], ends[1]);
        saddles_.Bind(capForward, saddle);
        return true;
    }

    // The end face on the post's surface, bounded by the saddles as the cap was by its edges.
    TopoDS_Face EndFaceOnPost(const TopoDS_Face& cap) const {
        BRep_Builder b;
        TopoDS_Face face;
        b.MakeFace(face, post_, TopLoc_Location(), kTolerance);
        for (TopoDS_Iterator w(cap.Oriented(TopAbs_FORWARD)); w.More(); w.Next()) {
            TopoDS_Wire wire;
            b.MakeWire(wire);
            for (TopoDS_Iterator e(w.Value().Oriented(TopAbs_FORWARD)); e.More(); e.Next()) {
                const TopoDS_Shape& edge = e.Value();
                b.Add(wire, saddles_.Find(edge.Oriented(TopAbs_FORWARD)).Oriented(edge.Orientation()));
            }
            wire.Closed(true);
            b.Add(face, wire.Oriented(w.Value().Orientation()));
        }
        b.NaturalRestriction(face, false);
        return face;
    }

    gp_Ax1 axis_;
    double radius_;
    Handle(Geom_CylindricalSurface) post_;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces_;
    TopTools_DataMapOfShapeShape sideEnds_;      // each side edge to the vertex where it leaves the post
    TopTools_DataMapOfShapeShape trimmedSides_;  // each side edge to its part outside the post
    TopTools_DataMapOfShapeShape saddles_;       // each cap edge to the saddle that replaces it
};

} // namespace

std::optional<TopoDS_Shape> CopeTubeEnd(const TopoDS_Shape& tube, const gp_Pnt& end, const gp_Ax1& axis,
                                        double radius) {
    // Worked on the solid where its faces are defined, without its placement.
    const TopLoc_Location placed = tube.Location();
    const gp_Trsf toOwn = placed.Transformation().Inverted();
    Coping coping(axis.Transformed(toOwn), radius);
    try {
        const auto coped = coping.Apply(tube.Located(TopLoc_Location()), end.Transformed(toOwn));
        if (!coped) return std::nullopt;
        return coped->Located(placed);
    } catch (const Standard_Failure&) {
        return std::nullopt;  // the boolean copes what this cannot
    }
}

} // namespace wb::geometry
