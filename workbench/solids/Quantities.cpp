// Quantities of each element kind, the same shapes as the solids built from them.
#include "workbench/solids/Quantities.h"

#include "workbench/solids/BoltLayout.h"
#include "workbench/records/CatalogLookup.h"
#include "workbench/solids/Sections.h"

#include <cmath>
#include <numbers>

namespace wb::geometry {

namespace {

// Kilograms per cubic metre. It stays the density for bolts, ring welds, line welds and any record
// kind no branch below matches, because only members, helices, plates and steps read theirs from
// the catalogue.
constexpr double kSteel = 7850.0;

// A circular hollow section's perimeter is π times its outer diameter, which ResolveSection stores
// as width. Every other shape uses its box, so a 50×50 angle gives 200 whatever its legs.
double Perimeter(const SectionSpec& s) {
    if (s.shape == SectionShape::CircularHollow) return std::numbers::pi * s.width;
    return 2 * (s.width + s.depth);
}

// Ring welds go round the member that ends at the joint; without a member the block is ten legs long.
double RingWeldLength(const WeldRecord& r, const ModelRecords& records, const Catalogs& catalogs) {
    // The first partner is tried before the second, and the first one that is a straight or helix
    // member gives the length; missing ids and other kinds are skipped.
    for (int id : {r.first, r.second}) {
        const ElementRecord* e = records.Find(id);
        if (!e) continue;
        if (const auto* m = std::get_if<MemberRecord>(&e->data)) return Perimeter(ResolveSection(catalogs, records, m->profile));
        if (const auto* h = std::get_if<HelixRecord>(&e->data)) return Perimeter(ResolveSection(catalogs, records, h->profile));
    }
    // The leg is thickness·√2, as in QuantitiesOf, so a thickness of 4 gives 10·5.657 ≈ 56.6.
    return 10 * r.thickness * std::numbers::sqrt2;
}

} // namespace

// The radius is the start's distance from the axis once its axial part is removed. Unrolled, the
// helix is the hypotenuse of arc radius·sweep and rise: radius 1000, sweep π/2, rise 3000 gives
// hypot(1570.8, 3000) ≈ 3386.
double HelixLength(const HelixRecord& r) {
    const Vec3 n = r.axis.normalized();
    const Vec3 d = r.start - r.center;
    const double radius = (d - d.dot(n) * n).norm();
    return std::hypot(radius * r.sweep, r.rise);
}

Quantities QuantitiesOf(const ElementRecord& e, const ModelRecords& records, const Catalogs& catalogs) {
    const double mm = records.MillimetresPerUnit();
    // Volumes come out in document units cubed. Cubing millimetres-per-unit over 1000 turns them
    // into cubic metres, so a millimetre document gives 1e-9.
    const double toCubicMetres = std::pow(mm / 1000.0, 3);
    Quantities q;
    double density = kSteel;
    if (const auto* m = std::get_if<MemberRecord>(&e.data)) {
        q.length = m->length;
        q.volume = SectionArea(ResolveSection(catalogs, records, m->profile)) * m->length;
        density = DensityOf(catalogs, m->material);
    } else if (const auto* h = std::get_if<HelixRecord>(&e.data)) {
        q.length = HelixLength(*h);
        q.volume = SectionArea(ResolveSection(catalogs, records, h->profile)) * *q.length;
        density = DensityOf(catalogs, h->material);
    } else if (const auto* p = std::get_if<PlateRecord>(&e.data)) {
        // The area is the gross rectangle. Holes are taken off only the volume: each pattern
        // removes rows·columns discs of π·d²/4.
        q.area = p->width * p->height;
        double holes = 0;
        for (const auto& h : p->holes) holes += h.rows * h.columns * std::numbers::pi * h.diameter * h.diameter / 4;
        q.volume = (*q.area - holes) * p->thickness;
        density = DensityOf(catalogs, p->material);
    } else if (const auto* u = std::get_if<UserObjectRecord>(&e.data)) {
        const StepGeometry g = LookupStep(catalogs, u->database, u->name, mm);
        const double t = g.shape.plateThickness, rs = std::max(0.0, g.shape.sleeveRadius);
        // The bore is the sleeve radius less half the plate thickness, or 0 when the sleeve is
        // thinner than that. With t = 10 and a sleeve radius of 30 the bore is 25.
        const double bore = rs > t / 2 ? rs - t / 2 : 0.0;
        const double a = g.angle * std::numbers::pi / 180;
        // This is the area of an annular sector of the step's angle, converted from degrees,
        // between the bore and the outer radius.
        q.area = a / 2 * (g.radius * g.radius - bore * bore);
        q.volume = *q.area * t;
        // The sleeve adds its ring over the length beyond the plate, plus the ring's share of the
        // plate thickness outside the tread's angle (2π − a).
        if (rs > bore && g.shape.sleeveLength > t)
            q.volume += std::numbers::pi * (rs * rs - bore * bore) * (g.shape.sleeveLength - t) +
                        (2 * std::numbers::pi - a) / 2 * (rs * rs - bore * bore) * t;
        // The nosing is a strip running from the sleeve, or the bore, out to the outer radius,
        // nosing wide and t thick.
        if (g.shape.nosing > 0) q.volume += (g.radius - std::max(rs, bore)) * g.shape.nosing * t;
    } else if (const auto* b = std::get_if<BoltsRecord>(&e.data)) {
        const BoltLayout l = LayoutBolts(*b, records, catalogs);
        // This is the area of a regular hexagon with the given width across flats, used for both
        // head and nut.
        const double hex = std::sqrt(3.0) / 2 * l.bolt.headAcrossFlats * l.bolt.headAcrossFlats;
        const double one = std::numbers::pi * l.bolt.diameter * l.bolt.diameter / 4 * l.length +
                           hex * (l.bolt.headHeight + l.bolt.nutHeight);
        q.length = l.length;
        // Each bolt's shank cylinder plus its head and nut prisms are multiplied by the number of
        // head points. The length reported is one bolt's, not their sum.
        q.volume = one * static_cast<double>(l.headPoints.size());
    } else if (const auto* w = std::get_if<WeldRecord>(&e.data)) {
        // The leg is √2 times the thickness, so the triangular cross-section leg²/2 equals
        // thickness²: a thickness of 5 gives 25.
        const double leg = w->thickness * std::numbers::sqrt2;
        q.length = RingWeldLength(*w, records, catalogs);
        q.volume = leg * leg / 2 * *q.length;
    } else if (const auto* lw = std::get_if<LineWeldRecord>(&e.data)) {
        const double leg = lw->thickness * std::numbers::sqrt2;
        double len = 0;
        // The polyline's segments are summed. A line of fewer than two points gives length and
        // volume 0.
        for (std::size_t i = 0; i + 1 < lw->line.size(); ++i) len += (lw->line[i + 1] - lw->line[i]).norm();
        q.length = len;
        q.volume = leg * leg / 2 * len;
    }
    q.mass = q.volume * toCubicMetres * density;
    return q;
}

} // namespace wb::geometry
