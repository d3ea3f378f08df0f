// The piece of a helix partner near the element that meets it.
#include "workbench/geometry/NearPiece.h"

#include "workbench/geometry/Placement.h"

#include <gp.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace wb::geometry {

namespace {

struct Nearest {
    double turn = 0;  // radians from the helix start, as its sweep counts
    double distance = std::numeric_limits<double>::infinity();
};

// The point of the exact helix nearest to `p`: its turn and distance, by Newton's method from the point of the turn
// level with `p`. In the helix's axes the path is (R cos t, R sin t, k t).
std::optional<Nearest> NearestOnHelix(const HelixRecord& r, const gp_Pnt& p) {
    double radius = 0;
    const auto frame = HelixFrame(r, radius);
    if (!frame || std::abs(r.sweep) < 1e-9) return std::nullopt;
    gp_Trsf toHelix;
    toHelix.SetTransformation(*frame);
    const gp_Pnt q = p.Transformed(toHelix);
    const double k = r.rise / r.sweep;
    double t = std::atan2(q.Y(), q.X());
    if (std::abs(k) > 1e-12) t += 2 * std::numbers::pi * std::round((q.Z() / k - t) / (2 * std::numbers::pi));
    for (int i = 0; i < 30; ++i) {
        const double g = radius * (q.X() * std::sin(t) - q.Y() * std::cos(t)) + k * k * t - k * q.Z();
        const double dg = radius * (q.X() * std::cos(t) + q.Y() * std::sin(t)) + k * k;
        if (dg <= 1e-12) break;  // not a minimum here: leave it to the check below
        const double step = g / dg;
        t -= step;
        if (std::abs(step) < 1e-14) break;
    }
    t = std::clamp(t, std::min(0.0, r.sweep), std::max(0.0, r.sweep));
    const gp_Pnt h(radius * std::cos(t), radius * std::sin(t), k * t);
    return Nearest{t, h.Distance(q)};
}

double Extent(const BuiltElement& e) {
    return e.axis ? std::max(e.axis->section.width, e.axis->section.depth) : 0.0;
}

} // namespace

double LargerSection(const BuiltElement& a, const BuiltElement& b) { return std::max(Extent(a), Extent(b)); }

MetPartner AsMet(const BuiltElement& partner, const BuiltElement& other, double reach, const gp_Trsf& toLocal) {
    MetPartner out{Transformed(partner, toLocal), ArrangementKey(partner, toLocal)};
    if (!partner.helix || !partner.axis || !other.axis || partner.axis->length <= 2 * reach) return out;
    const HelixRecord& r = *partner.helix;

    std::optional<Nearest> best;
    gp_Pnt from;
    for (const gp_Pnt& p : {other.axis->start, other.axis->end}) {
        const auto n = NearestOnHelix(r, p);
        if (n && (!best || n->distance < best->distance)) {
            best = n;
            from = p;
        }
    }
    // The piece is only right if the whole path comes no nearer than the point found.
    if (!best || std::abs(PointDistance(from, partner.axis->path) - best->distance) > 1e-3 * (1 + best->distance)) return out;

    const double half = reach / partner.axis->length;
    const double f = best->turn / r.sweep;
    const HelixRecord piece = SubHelix(r, {std::max(0.0, f - half), std::min(1.0, f + half)});
    double radius = 0;
    const auto frame = HelixFrame(piece, radius);
    if (!frame) return out;
    gp_Trsf place;
    place.SetDisplacement(gp_Ax3(gp::XOY()), *frame);

    BuiltElement standIn;
    standIn.id = partner.id;
    standIn.shape = partner.shape;
    standIn.axis = HelixAxis(piece, partner.axis->section);
    standIn.helix = piece;
    out.element = Transformed(standIn, toLocal);
    out.key = SectionKey(partner.axis->section) + ShapeKey("|piece", {radius, piece.sweep, piece.rise}) +
              PlacementKey(toLocal.Multiplied(place));
    return out;
}

} // namespace wb::geometry
