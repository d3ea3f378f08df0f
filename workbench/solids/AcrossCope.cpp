// A post's top coped to the handrail it reaches across, without a boolean: saddled to the handrail's outline where
// that lies over the post's wall, and cut flat on the handrail's centre plane beside it.
#include "workbench/solids/SolidBuilders.h"

#include "workbench/solids/InterpolatedEdge.h"
#include "workbench/solids/LineCylinder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace wb::geometry {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSamples = 48;  // per curved edge: interpolated to well under a micrometre
constexpr double kTolerance = 1e-7;

// A straight edge between two vertices, traced on surfaces whose parameters run evenly along it (planes, and the
// straight lines of cylinders).
TopoDS_Edge Straight(const TopoDS_Vertex& first, const TopoDS_Vertex& last,
                     const std::vector<std::pair<Handle(Geom_Surface), std::pair<gp_Pnt2d, gp_Pnt2d>>>& traces) {
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(first, last).Edge();
    BRep_Builder b;
    const double length = BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last));
    for (const auto& [surface, ends] : traces) {
        const gp_Vec2d run(ends.first, ends.second);
        if (std::abs(run.Magnitude() - length) > 1e-6 * std::max(1.0, length))
            throw Standard_Failure("a straight edge's trace is not even");
        b.UpdateEdge(edge, new Geom2d_Line(ends.first, gp_Dir2d(run)), surface, TopLoc_Location(), kTolerance);
    }
    return edge;
}

// A face of the surface bounded by the loops (each its edges in order round it, the first loop the outer one),
// facing the way `outward` says at its boundary.
TopoDS_Face Bounded(const Handle(Geom_Surface)& surface, const std::vector<std::vector<TopoDS_Edge>>& loops,
                    const std::function<gp_Vec(const gp_Pnt&)>& outward) {
    BRep_Builder b;
    TopoDS_Face face;
    b.MakeFace(face, surface, TopLoc_Location(), kTolerance);
    gp_Pnt2d probe;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        TopoDS_Wire wire;
        b.MakeWire(wire);
        std::vector<gp_Pnt2d> polygon;
        TopoDS_Vertex at;
        for (std::size_t i = 0; i < loops[k].size(); ++i) {
            TopoDS_Edge e = loops[k][i];
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(e, v0, v1);
            if (i == 0) {
                // The first edge runs the way that meets the second.
                TopoDS_Vertex n0, n1;
                TopExp::Vertices(loops[k][(i + 1) % loops[k].size()], n0, n1);
                if (!(v1.IsSame(n0) || v1.IsSame(n1))) e.Reverse();
            } else if (!v0.IsSame(at)) {
                e.Reverse();
            }
            TopExp::Vertices(e, v0, v1, true);
            at = v1;
            double f = 0, l = 0;
            const Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, face, f, l);
            if (pc.IsNull()) throw Standard_Failure("an edge has no trace on its face");
            const bool forward = e.Orientation() == TopAbs_FORWARD;
            for (int s = 0; s < 16; ++s) polygon.push_back(pc->Value(forward ? f + (l - f) * s / 16 : l - (l - f) * s / 16));
            if (k == 0 && i == 0) probe = pc->Value((f + l) / 2);
            b.Add(wire, e);
        }
        double area = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const gp_Pnt2d& p = polygon[i];
            const gp_Pnt2d& q = polygon[(i + 1) % polygon.size()];
            area += p.X() * q.Y() - q.X() * p.Y();
        }
        // Material on the left: the outer loop runs anticlockwise in the surface's parameters, holes clockwise.
        if ((area < 0) == (k == 0)) wire.Reverse();
        wire.Closed(true);
        b.Add(face, wire);
    }
    b.NaturalRestriction(face, false);
    gp_Pnt p;
    gp_Vec du, dv;
    surface->D1(probe.X(), probe.Y(), p, du, dv);
    if (du.Crossed(dv).Dot(outward(p)) < 0) face.Reverse();
    return face;
}

class AcrossCope {
public:
    // `base` on the tube's axis at the end that stays, `d` along it towards the coped end; the other member's tube
    // axis and outline radius; the centre plane through `planePoint`, square to `z`.
    AcrossCope(const gp_Pnt& base, const gp_Dir& d, double outer, double inner, const gp_Ax1& other, double radius,
               const gp_Pnt& planePoint, const gp_Dir& z)
        : base_(base), d_(d), a_(outer), b_(inner), q_(other.Location()), w_(other.Direction()), r_(radius),
          planePoint_(planePoint), z_(z) {}

    std::optional<TopoDS_Shape> Build() {
        if (!Layout()) return std::nullopt;
        Surfaces();
        Corners();
        Edges();
        return Solid();
    }

private:
    // The tube's walls seen along it: lateral is the distance across the other member's axis, from it, along n.
    bool Layout() {
        const gp_Vec n = gp_Vec(d_).Crossed(gp_Vec(w_));
        if (n.Magnitude() < 0.1 || gp_Vec(d_).Dot(gp_Vec(z_)) < 0.1) return false;  // meeting at a glancing angle
        n_ = gp_Dir(n);
        e1_ = n_;
        e2_ = d_.Crossed(e1_);
        // The plane must hold the other's axis, so that its outline meets the plane along two straight lines.
        if (std::abs(gp_Vec(planePoint_, q_).Dot(gp_Vec(z_))) > 1e-6 * r_ || std::abs(gp_Vec(w_).Dot(gp_Vec(z_))) > 1e-9)
            return false;
        c0_ = gp_Vec(q_, base_).Dot(gp_Vec(n_));
        // Laid out as a post under a handrail: the bore lies within the outline's width, the wall reaches past it
        // on both sides.
        if (!(std::abs(c0_) + b_ < r_ && c0_ + a_ > r_ && c0_ - a_ < -r_) || b_ <= 0) return false;
        alpha_ = std::acos((r_ - c0_) / a_);
        beta_ = std::acos((-r_ - c0_) / a_);
        // Every point of the bore's saddle, and of the flat cuts, must stand above the base.
        for (int i = 0; i <= 32; ++i) {
            const double psi = 2 * kPi * i / 32;
            const auto h = Entry(b_, psi);
            if (!h || *h <= 0 || PlaneHeight(a_, psi) <= 0) return false;
        }
        return true;
    }

    gp_Pnt OnWall(double rho, double psi, double h) const {
        return base_.Translated(gp_Vec(e1_) * (rho * std::cos(psi)) + gp_Vec(e2_) * (rho * std::sin(psi)) +
                                gp_Vec(d_) * h);
    }

    // How far up the wall line at `psi` meets the centre plane.
    double PlaneHeight(double rho, double psi) const {
        return -gp_Vec(planePoint_, OnWall(rho, psi, 0)).Dot(gp_Vec(z_)) / gp_Vec(d_).Dot(gp_Vec(z_));
    }

    // How far up the wall line at `psi` enters the other's outline; none when it passes beside it.
    std::optional<double> Entry(double rho, double psi) const {
        const auto crossings = LineMeetsCylinder(OnWall(rho, psi, 0), gp_Vec(d_), gp_Ax1(q_, w_), r_);
        if (!crossings) return std::nullopt;
        return crossings->first;
    }

    // The point of the other's outline at `phi` round it (0 beneath, facing the tube's base; pi/2 on the side
    // lateral +r) that lies on the tube's outer wall, on its front (e2 positive) or back.
    std::optional<gp_Pnt> Saddle(double phi, bool front) const {
        const gp_Pnt x0 = q_.Translated(gp_Vec(z_) * (-r_ * std::cos(phi)) + gp_Vec(n_) * (r_ * std::sin(phi)));
        const auto crossings = LineMeetsCylinder(x0, gp_Vec(w_), gp_Ax1(base_, d_), a_);
        if (!crossings) return std::nullopt;
        for (const double tau : {crossings->second, crossings->first}) {
            const gp_Pnt p = x0.Translated(gp_Vec(w_) * tau);
            if ((gp_Vec(base_, p).Dot(gp_Vec(e2_)) > 0) == front) return p;
        }
        return std::nullopt;
    }

    void Surfaces() {
        const gp_Ax3 tubeAxes(base_, d_, e1_);
        for (int i = 0; i < 4; ++i) outerWalls_[i] = new Geom_CylindricalSurface(tubeAxes, a_);
        for (int i = 0; i < 2; ++i) innerWalls_[i] = new Geom_CylindricalSurface(tubeAxes, b_);
        bottom_ = new Geom_Plane(tubeAxes);
        // Its seam on top, where the tube is cut away: the saddle runs between a half and three halves of pi.
        saddleSurface_ = new Geom_CylindricalSurface(gp_Ax3(q_, w_, z_), r_);
        flat_ = new Geom_Plane(gp_Ax3(planePoint_, z_, w_));
    }

    // Where the outer wall's top changes from flat to saddle, and where the faces of the walls meet.
    void Corners() {
        BRep_Builder b;
        const double angles[4] = {-alpha_, alpha_, beta_, 2 * kPi - beta_};
        for (int i = 0; i < 4; ++i) {
            const double psi = angles[i];
            b.MakeVertex(outerBase_[i], OnWall(a_, psi, 0), kTolerance);
            b.MakeVertex(outerTop_[i], OnWall(a_, psi, PlaneHeight(a_, psi)), kTolerance);
        }
        for (int i = 0; i < 2; ++i) {
            const double psi = kPi * i;
            b.MakeVertex(innerBase_[i], OnWall(b_, psi, 0), kTolerance);
            b.MakeVertex(innerTop_[i], OnWall(b_, psi, *Entry(b_, psi)), kTolerance);
        }
    }

    // A point's parameters on a wall, its turn taken nearest to `psi`.
    gp_Pnt2d OnWallUV(const gp_Pnt& p, double psi) const {
        const gp_Vec v(base_, p);
        double u = std::atan2(v.Dot(gp_Vec(e2_)), v.Dot(gp_Vec(e1_)));
        u += 2 * kPi * std::round((psi - u) / (2 * kPi));
        return {u, v.Dot(gp_Vec(d_))};
    }
    gp_Pnt2d OnSaddleUV(const gp_Pnt& p) const {
        double u = 0, v = 0;
        ElSLib::Parameters(saddleSurface_->Cylinder(), p, u, v);
        return {u, v};
    }
    gp_Pnt2d OnFlatUV(const gp_Pnt& p) const {
        double u = 0, v = 0;
        ElSLib::Parameters(flat_->Pln(), p, u, v);
        return {u, v};
    }

    TopoDS_Edge Arc(double rho, double from, double to, const Handle(Geom_Surface)& wall, const TopoDS_Vertex& v0,
                    const TopoDS_Vertex& v1) const {
        BRep_Builder b;
        TopoDS_Edge edge;
        b.MakeEdge(edge, new Geom_Circle(gp_Ax2(base_, d_, e1_), rho), kTolerance);
        b.UpdateEdge(edge, new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), wall, TopLoc_Location(), kTolerance);
        b.UpdateEdge(edge, new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), rho), bottom_, TopLoc_Location(),
                     kTolerance);
        b.Add(edge, v0.Oriented(TopAbs_FORWARD));
        b.Add(edge, v1.Oriented(TopAbs_REVERSED));
        b.Range(edge, from, to);
        return edge;
    }

    TopoDS_Edge Upright(double psi, const TopoDS_Vertex& v0, const TopoDS_Vertex& v1, const Handle(Geom_Surface)& left,
                        const Handle(Geom_Surface)& right, double turnLeft, double turnRight) const {
        const double h = BRep_Tool::Pnt(v0).Distance(BRep_Tool::Pnt(v1));
        return Straight(v0, v1,
                        {{left, {gp_Pnt2d(psi + turnLeft, 0), gp_Pnt2d(psi + turnLeft, h)}},
                         {right, {gp_Pnt2d(psi + turnRight, 0), gp_Pnt2d(psi + turnRight, h)}}});
    }

    // The top of the outer wall between two of its corners, flat on the plane.
    TopoDS_Edge FlatTop(int from, int to, double psi0, double psi1, const Handle(Geom_Surface)& wall) const {
        std::vector<gp_Pnt> pts;
        std::vector<double> params;
        SurfaceTrace onWall{wall, {}, {}}, onFlat{Handle(Geom_Surface)(flat_), {}, {}};
        for (int i = 0; i <= kSamples; ++i) {
            const double psi = psi0 + (psi1 - psi0) * i / kSamples;
            gp_Pnt p = OnWall(a_, psi, PlaneHeight(a_, psi));
            if (i == 0) p = BRep_Tool::Pnt(outerTop_[from]);
            if (i == kSamples) p = BRep_Tool::Pnt(outerTop_[to]);
            pts.push_back(p);
            params.push_back(psi);
            onWall.uv.emplace_back(psi, PlaneHeight(a_, psi));
            onFlat.uv.push_back(OnFlatUV(p));
        }
        return InterpolatedEdge(pts, params, {onWall, onFlat}, outerTop_[from], outerTop_[to]);
    }

    // The top of the outer wall on the saddle, from the corner on the lateral +r side round beneath the other
    // member to the corner on the -r side.
    TopoDS_Edge SaddleTop(int plusCorner, int minusCorner, bool front, const Handle(Geom_Surface)& wall,
                          double psiNear) const {
        std::vector<gp_Pnt> pts;
        std::vector<double> params;
        SurfaceTrace onWall{wall, {}, {}}, onSaddle{Handle(Geom_Surface)(saddleSurface_), {}, {}};
        for (int i = 0; i <= kSamples; ++i) {
            const double phi = kPi / 2 - kPi * i / kSamples;
            const auto found = Saddle(phi, front);
            if (!found) throw Standard_Failure("the saddle left the wall");
            gp_Pnt p = *found;
            if (i == 0) p = BRep_Tool::Pnt(outerTop_[plusCorner]);
            if (i == kSamples) p = BRep_Tool::Pnt(outerTop_[minusCorner]);
            pts.push_back(p);
            params.push_back(kPi / 2 - phi);
            onWall.uv.push_back(OnWallUV(p, psiNear));
            onSaddle.uv.push_back(OnSaddleUV(p));
        }
        return InterpolatedEdge(pts, params, {onWall, onSaddle}, outerTop_[plusCorner], outerTop_[minusCorner]);
    }

    TopoDS_Edge BoreTop(int half) const {
        std::vector<gp_Pnt> pts;
        std::vector<double> params;
        SurfaceTrace onWall{innerWalls_[half], {}, {}}, onSaddle{Handle(Geom_Surface)(saddleSurface_), {}, {}};
        for (int i = 0; i <= kSamples; ++i) {
            const double psi = kPi * half + kPi * i / kSamples;
            const double h = *Entry(b_, psi);
            pts.push_back(OnWall(b_, psi, h));
            params.push_back(psi);
            onWall.uv.emplace_back(psi, h);
            onSaddle.uv.push_back(OnSaddleUV(pts.back()));
        }
        pts.front() = BRep_Tool::Pnt(innerTop_[half]);
        pts.back() = BRep_Tool::Pnt(innerTop_[1 - half]);
        return InterpolatedEdge(pts, params, {onWall, onSaddle}, innerTop_[half], innerTop_[1 - half]);
    }

    // Where the other's outline meets the centre plane, between the outer wall's corners on one side.
    TopoDS_Edge Generator(int from, int to) const {
        const gp_Pnt p0 = BRep_Tool::Pnt(outerTop_[from]), p1 = BRep_Tool::Pnt(outerTop_[to]);
        gp_Pnt2d s0 = OnSaddleUV(p0), s1 = OnSaddleUV(p1);
        s1.SetX(s0.X());  // one straight line of the outline
        return Straight(outerTop_[from], outerTop_[to],
                        {{Handle(Geom_Surface)(saddleSurface_), {s0, s1}},
                         {Handle(Geom_Surface)(flat_), {OnFlatUV(p0), OnFlatUV(p1)}}});
    }

    void Edges() {
        // Outer wall faces, round from -alpha: flat (+r side), saddle (front), flat (-r side), saddle (back).
        const double from[4] = {-alpha_, alpha_, beta_, 2 * kPi - beta_};
        const double to[4] = {alpha_, beta_, 2 * kPi - beta_, 2 * kPi - alpha_};
        for (int i = 0; i < 4; ++i) {
            outerBaseArcs_[i] = Arc(a_, from[i], to[i], outerWalls_[i], outerBase_[i], outerBase_[(i + 1) % 4]);
            // The upright at the face's start, shared with the face before it (the last one's turn is a whole one on).
            const int before = (i + 3) % 4;
            outerUprights_[i] = Upright(from[i], outerBase_[i], outerTop_[i], outerWalls_[before], outerWalls_[i],
                                        i == 0 ? 2 * kPi : 0, 0);
        }
        outerTops_[0] = FlatTop(0, 1, -alpha_, alpha_, outerWalls_[0]);
        outerTops_[1] = SaddleTop(1, 2, true, outerWalls_[1], (alpha_ + beta_) / 2);
        outerTops_[2] = FlatTop(2, 3, beta_, 2 * kPi - beta_, outerWalls_[2]);
        outerTops_[3] = SaddleTop(0, 3, false, outerWalls_[3], 2 * kPi - (alpha_ + beta_) / 2);
        for (int i = 0; i < 2; ++i) {
            innerBaseArcs_[i] = Arc(b_, kPi * i, kPi * (i + 1), innerWalls_[i], innerBase_[i], innerBase_[1 - i]);
            innerUprights_[i] = Upright(kPi * i, innerBase_[i], innerTop_[i], innerWalls_[1 - i], innerWalls_[i],
                                        i == 0 ? 2 * kPi : 0, 0);
            innerTops_[i] = BoreTop(i);
        }
        generators_[0] = Generator(1, 0);  // the +r side
        generators_[1] = Generator(2, 3);  // the -r side
    }

    std::optional<TopoDS_Shape> Solid() const {
        const auto radialOut = [&](const gp_Pnt& p) {
            gp_Vec v(base_, p);
            return v - gp_Vec(d_) * v.Dot(gp_Vec(d_));
        };
        const auto radialIn = [&](const gp_Pnt& p) { return radialOut(p).Reversed(); };
        const auto down = [&](const gp_Pnt&) { return gp_Vec(d_).Reversed(); };
        const auto intoOther = [&](const gp_Pnt& p) {
            gp_Vec v(p, q_);
            return v - gp_Vec(w_) * v.Dot(gp_Vec(w_));
        };
        const auto up = [&](const gp_Pnt&) { return gp_Vec(z_); };
        std::vector<TopoDS_Face> faces;
        for (int i = 0; i < 4; ++i)
            faces.push_back(Bounded(outerWalls_[i],
                                    {{outerBaseArcs_[i], outerUprights_[(i + 1) % 4], outerTops_[i], outerUprights_[i]}},
                                    radialOut));
        for (int i = 0; i < 2; ++i)
            faces.push_back(Bounded(innerWalls_[i],
                                    {{innerBaseArcs_[i], innerUprights_[1 - i], innerTops_[i], innerUprights_[i]}},
                                    radialIn));
        faces.push_back(Bounded(bottom_,
                                {{outerBaseArcs_[0], outerBaseArcs_[1], outerBaseArcs_[2], outerBaseArcs_[3]},
                                 {innerBaseArcs_[0], innerBaseArcs_[1]}},
                                down));
        faces.push_back(Bounded(Handle(Geom_Surface)(saddleSurface_),
                                {{outerTops_[1], generators_[1], outerTops_[3], generators_[0]},
                                 {innerTops_[0], innerTops_[1]}},
                                intoOther));
        faces.push_back(Bounded(Handle(Geom_Surface)(flat_), {{outerTops_[0], generators_[0]}}, up));
        faces.push_back(Bounded(Handle(Geom_Surface)(flat_), {{outerTops_[2], generators_[1]}}, up));

        BRep_Builder b;
        TopoDS_Shell shell;
        b.MakeShell(shell);
        for (const TopoDS_Face& f : faces) b.Add(shell, f);
        shell.Closed(true);
        TopoDS_Solid solid;
        b.MakeSolid(solid);
        b.Add(solid, shell);
        BRepLib::UpdateTolerances(solid, true);
        // Topology only: every new edge was given the tolerance its curves keep to; the kernel's geometric pass
        // would intersect the faces' wires again, at more cost than the rebuild.
        if (!BRepCheck_Analyzer(solid, false).IsValid()) return std::nullopt;
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid, props, 0.01, true);
        if (props.Mass() <= 0) return std::nullopt;
        return solid;
    }

    gp_Pnt base_;
    gp_Dir d_;
    double a_, b_;
    gp_Pnt q_;
    gp_Dir w_;
    double r_;
    gp_Pnt planePoint_;
    gp_Dir z_;

    gp_Dir n_, e1_, e2_;
    double c0_ = 0, alpha_ = 0, beta_ = 0;
    Handle(Geom_Surface) outerWalls_[4], innerWalls_[2], bottom_;
    Handle(Geom_Plane) flat_;
    Handle(Geom_CylindricalSurface) saddleSurface_;
    TopoDS_Vertex outerBase_[4], outerTop_[4], innerBase_[2], innerTop_[2];
    TopoDS_Edge outerBaseArcs_[4], outerUprights_[4], outerTops_[4], innerBaseArcs_[2], innerUprights_[2],
        innerTops_[2], generators_[2];
};

} // namespace

std::optional<TopoDS_Shape> CopeAcross(const gp_Pnt& base, const gp_Dir& along, double outer, double inner,
                                       const gp_Ax1& other, double radius, const gp_Pnt& planePoint,
                                       const gp_Dir& beyond) {
    try {
        return AcrossCope(base, along, outer, inner, other, radius, planePoint, beyond).Build();
    } catch (const Standard_Failure&) {
        return std::nullopt;  // the boolean copes what this cannot
    }
}

} // namespace wb::geometry
