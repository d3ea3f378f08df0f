// Trying every shipped tread of the staircase's diameter with the step counts and step angles that fit its height.
#include "workbench/checks/Suggest.h"

#include "workbench/checks/Evaluate.h"
#include "workbench/checks/GuardOpening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb::checks {

namespace {

double Wrap(double a) {
    a = std::fmod(a + std::numbers::pi, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a - std::numbers::pi;
}

} // namespace

StairMeasures Redesign(const StairMeasures& m, const geometry::StepGeometry& tread, int risers, double stepAngle) {
    StairMeasures r = m;
    r.risers = risers;
    r.treads = risers;
    r.rise = m.levelDifference / risers;
    r.riseWhere = "level difference / " + std::to_string(risers);
    r.stepAngle = stepAngle;
    r.treadAngle = tread.angle;
    r.treadRadius = tread.radius;
    r.nosing = std::max(0.0, tread.shape.nosing);
    // The deepest part of the tread: its plate, or the flange along its outer end.
    r.treadThickness = std::max(tread.shape.plateThickness, tread.shape.edgeDepth);
    r.innerRadius = std::max(m.tubeRadius, tread.shape.sleeveRadius);
    r.innerWhat = m.tubeRadius >= tread.shape.sleeveRadius ? "tube" : "step sleeve";
    if (!m.railing) r.outerRadius = tread.radius;
    r.differingTreads = 0;
    // The first tread a turn or so up that comes over this one: a tread and its nosing's angle away at most.
    const double d = stepAngle * std::numbers::pi / 180, a = tread.angle * std::numbers::pi / 180;
    const double reach = a + std::atan2(r.nosing, std::max(r.innerRadius, 1e-9));
    r.headroom = 0;
    for (int k = 1; k < 10000; ++k)
        if (k * d >= 2 * std::numbers::pi - reach && std::abs(Wrap(k * d)) < reach) {
            r.headroom = k * r.rise - r.treadThickness;
            r.headroomWhere = "under the tread " + std::to_string(k) + " steps up";
            break;
        }
    if (m.railing) {
        const double going = d * m.railRadius;
        r.triangleOpening = std::min(LargestSphereAboveTreads(r.rise, going, m.lowestRailLift), m.postClear);
    }
    return r;
}

std::vector<Suggestion> SuggestDesigns(const StairMeasures& m, const RuleSet& set, const Catalogs& catalogs) {
    const double mmPerUnit = m.units == UnitSystem::Imperial ? 25.4 : 1.0;
    const double stride = 630 / mmPerUnit;  // the average stride the step rule aims at
    std::vector<Suggestion> out;
    if (!(m.levelDifference > 0)) return out;
    for (const auto& db : catalogs.stepDatabases) {
        for (const auto& object : db.objects) {
            if ((object.units == 1) != (m.units == UnitSystem::Metric)) continue;
            geometry::StepGeometry tread;
            try {
                tread = geometry::LookupStep(catalogs, db.name, object.name, mmPerUnit);
            } catch (const std::exception&) {
                continue;  // a tread the geometry cannot place is no suggestion
            }
            if (std::abs(tread.radius - m.treadRadius) > 1e-6 * std::max(1.0, m.treadRadius)) continue;
            if (!(tread.angle > 0 && tread.angle < 90)) continue;
            // Rises from 100 to 250 mm cover every code's band; step angles from a gap-free spiral to ones whose
            // total rotation lands on a quarter turn.
            const int fewest = std::max(2, static_cast<int>(std::ceil(m.levelDifference * mmPerUnit / 250)));
            const int most = std::min(400, static_cast<int>(std::floor(m.levelDifference * mmPerUnit / 100)));
            for (int n = fewest; n <= most; ++n) {
                std::vector<double> angles{tread.angle};
                for (int quarter = 1; quarter <= 4 * 20; ++quarter) {
                    const double d = (quarter * 90.0 - tread.angle) / n;
                    if (d >= 0.75 * tread.angle && d <= 1.5 * tread.angle && std::abs(d - tread.angle) > 1e-9)
                        angles.push_back(d);
                }
                for (double d : angles) {
                    const StairMeasures r = Redesign(m, tread, n, d);
                    const StaircaseResult verdict = Evaluate(r, set);
                    if (!verdict.pass) continue;
                    const double going = r.GoingAt(WalklineRadius(r, set), set.going == GoingMeasure::Chord);
                    out.push_back({db.description, object.name, n, d, r.rise, going, 2 * r.rise + going});
                }
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [&](const Suggestion& a, const Suggestion& b) {
        return std::abs(a.stepRule - stride) < std::abs(b.stepRule - stride);
    });
    if (out.size() > 20) out.resize(20);
    return out;
}

} // namespace wb::checks
