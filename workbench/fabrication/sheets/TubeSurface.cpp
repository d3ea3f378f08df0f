// A helix (R cos t, R sin t, k t) about its own axes, or a straight line; the section kept upright along it, as the
// solids sweep it.
#include "workbench/fabrication/sheets/TubeSurface.h"

#include <cmath>
#include <numbers>

namespace wb::sheets {

using namespace geometry;

std::optional<TubeSurface> TubeSurface::Of(const MemberAxis& axis, const std::optional<HelixRecord>& helix) {
    if (axis.section.shape != SectionShape::CircularHollow || !(axis.section.width > 0)) return std::nullopt;
    TubeSurface s;
    s.axis_ = axis;
    s.radius_ = axis.section.width / 2;
    s.length_ = axis.length;
    if (helix && std::abs(helix->sweep) > 1e-9) {
        double r = 0;
        if (HelixFrame(*helix, r)) s.helix_ = helix;
    }
    return s;
}

TubeSurface::Frame TubeSurface::At(double along) const {
    Frame f;
    gp_Dir up = axis_.upHint;
    if (helix_) {
        const HelixRecord& h = *helix_;
        double r = 0;
        const gp_Ax3 ax = *HelixFrame(h, r);
        const double k = h.rise / h.sweep, perRadian = std::hypot(r, k);
        const double t = (h.sweep > 0 ? 1 : -1) * along / perRadian;
        const gp_Vec x(ax.XDirection()), y(ax.YDirection()), z(ax.Direction());
        f.centre = ax.Location().Translated(x * (r * std::cos(t)) + y * (r * std::sin(t)) + z * (k * t));
        gp_Vec d = x * (-r * std::sin(t)) + y * (r * std::cos(t)) + z * k;
        if (h.sweep < 0) d.Reverse();
        f.tangent = gp_Dir(d);
        f.towardsCurvature = (x * std::cos(t) + y * std::sin(t)) * (-r / (perRadian * perRadian));
        up = ax.Direction();
    } else {
        f.centre = axis_.start.Translated(gp_Vec(axis_.startTangent) * along);
        f.tangent = axis_.startTangent;
        f.towardsCurvature = gp_Vec(0, 0, 0);
    }
    gp_Vec top(up);
    top -= gp_Vec(f.tangent) * top.Dot(gp_Vec(f.tangent));
    f.top = top.Magnitude() > 1e-9 ? gp_Dir(top) : axis_.SectionPlane(f.centre, f.tangent).YDirection();
    f.side = f.tangent.Crossed(f.top);
    // A section that stands off its path: the tube's centre lies beside the path.
    const gp_Ax3 plane = axis_.SectionPlane(f.centre, f.tangent);
    const SectionSpec& s = axis_.section;
    f.centre.Translate(gp_Vec(plane.XDirection()) * (s.yMin + s.width / 2) +
                       gp_Vec(plane.YDirection()) * (s.zMin + s.depth / 2));
    return f;
}

TubeSurface::Where TubeSurface::Locate(const gp_Pnt& p) const {
    double along = 0;
    if (helix_) {
        const auto near = NearestOnHelix(*helix_, p);
        double r = 0;
        HelixFrame(*helix_, r);
        const double k = helix_->rise / helix_->sweep;
        along = near ? std::abs(near->turn) * std::hypot(r, k) : 0;
    } else {
        along = gp_Vec(axis_.start, p).Dot(gp_Vec(axis_.startTangent));
    }
    // One correction for a section beside its path: the nearest centre-line point moved along once more.
    Frame f = At(along);
    along += gp_Vec(f.centre, p).Dot(gp_Vec(f.tangent));
    f = At(along);
    const gp_Vec d(f.centre, p);
    Where w;
    w.along = along;
    w.angle = std::atan2(d.Dot(gp_Vec(f.side)), d.Dot(gp_Vec(f.top)));
    if (w.angle < 0) w.angle += 2 * std::numbers::pi;
    w.distance = (d - gp_Vec(f.tangent) * d.Dot(gp_Vec(f.tangent))).Magnitude();
    return w;
}

double TubeSurface::WallFactor(double along, double angle) const {
    const Frame f = At(along);
    const gp_Vec radial = gp_Vec(f.top) * std::cos(angle) + gp_Vec(f.side) * std::sin(angle);
    return 1 - radius_ * radial.Dot(f.towardsCurvature);
}

} // namespace wb::sheets
