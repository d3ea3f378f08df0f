// The piece of a helix partner near the element that meets it.
#include "workbench/solids/NearPiece.h"

#include "workbench/solids/Placement.h"

#include <gp.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

namespace wb::geometry {

namespace {

double Extent(const BuiltElement& e) {
    return e.axis ? std::max(e.axis->section.width, e.axis->section.depth) : 0.0;
}

} // namespace

double LargerSection(const BuiltElement& a, const BuiltElement& b) { return std::max(Extent(a), Extent(b)); }

// Starts from the whole partner moved into the working axes and keyed by its solid and placement.
// That result stands when the partner is no helix, when either element lacks an axis, or when the
// helix is no longer than two reaches.
MetPartner AsMet(const BuiltElement& partner, const BuiltElement& other, double reach, const gp_Trsf& toLocal) {
    MetPartner out{Transformed(partner, toLocal), ArrangementKey(partner, toLocal)};
    if (!partner.helix || !partner.axis || !other.axis || partner.axis->length <= 2 * reach) return out;
    const HelixRecord& r = *partner.helix;

    std::optional<HelixNearest> best;
    gp_Pnt from;
    // Only the two ends of `other`'s axis are tried, and the end nearer the helix picks where the
    // piece is cut.
    for (const gp_Pnt& p : {other.axis->start, other.axis->end}) {
        const auto n = NearestOnHelix(r, p);
        if (n && (!best || n->distance < best->distance)) {
            best = n;
            from = p;
        }
    }
    // The piece is only right if the whole path comes no nearer than the point found.
    if (!best || std::abs(PointDistance(from, partner.axis->path) - best->distance) > 1e-3 * (1 + best->distance)) return out;

    // Reach becomes a fraction of the path. With a length of 4000 and a reach of 500, half is
    // 0.125, so a nearest turn at fraction 0.05 keeps 0 to 0.175, clamped at the helix's start.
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
    // The key names the piece by its section, radius, sweep and rise, and by where its frame
    // stands in the working axes, so posts that meet alike pieces alike share it.
    out.key = SectionKey(partner.axis->section) + ShapeKey("|piece", {radius, piece.sweep, piece.rise}) +
              PlacementKey(toLocal.Multiplied(place));
    return out;
}

} // namespace wb::geometry
