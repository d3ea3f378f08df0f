// Bolt positions, grip and length of a bolt group from its records.
#include "workbench/solids/BoltLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wb::geometry {

double BoltHoleDiameter(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs) {
    if (r.hole > r.diameter) return r.hole;
    if (const BoltSize* size = catalogs.FindBoltSize(r.diameter, records.units)) return size->holeDiameter;
    return r.diameter + (records.units == UnitSystem::Imperial ? 0.0625 : (r.diameter > 24 ? 3.0 : 2.0));
}

BoltLayout LayoutBolts(const BoltsRecord& r, const ModelRecords& records, const Catalogs& catalogs) {
    BoltLayout out;
    const double mm = records.MillimetresPerUnit();
    out.bolt = LookupBolt(catalogs, r.diameter, mm);
    out.axis = r.axis.normalized();
    out.hole = BoltHoleDiameter(r, records, catalogs);

    // Offsets along the axis of the faces of the listed plates, measured from the first bolt point.
    double headAt = -std::numeric_limits<double>::infinity();
    double grip = 0;
    int plates = 0;
    for (int id : r.parts) {
        const ElementRecord* part = records.Find(id);
        const auto* plate = part ? std::get_if<PlateRecord>(&part->data) : nullptr;
        if (!plate) continue;
        const Vec3 n = plate->normal.normalized();
        const double cosA = out.axis.dot(n);
        if (std::abs(cosA) < 1e-6) continue;
        const double z0 = plate->offset.z() + (plate->code == 1 ? -plate->thickness
                                               : plate->code == 2 ? 0.0
                                                                  : -plate->thickness / 2);
        const double base = (r.first - plate->origin).dot(n);
        for (double face : {z0, z0 + plate->thickness}) headAt = std::max(headAt, (face - base) / cosA);
        grip += plate->thickness;
        ++plates;
        out.clamped.push_back(id);
    }
    if (plates == 0) {
        headAt = 0;
        grip = 2 * r.diameter;
    } else if (plates == 1) {
        grip *= 2;
    }
    out.grip = grip;
    out.length = BoltLength(catalogs, out.bolt, grip, mm);

    Vec3 rowDir = r.rowDirection.norm() > 1e-12 ? r.rowDirection.normalized() : Vec3(1, 0, 0);
    Vec3 across = out.axis.cross(rowDir);
    if (across.norm() > 1e-12) across.normalize();
    for (int row = 0; row < r.rows; ++row)
        for (int k = 0; k < r.count; ++k)
            out.headPoints.push_back(r.first + out.axis * headAt + rowDir * (k * r.distance) + across * (row * r.distance));
    return out;
}

} // namespace wb::geometry
