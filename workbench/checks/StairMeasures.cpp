// Measuring a staircase from its element records: treads, tube, posts and rails as generated, not as typed.
#include "workbench/checks/StairMeasures.h"

#include "workbench/checks/GuardOpening.h"
#include "workbench/checks/TreadClearance.h"
#include "workbench/geometry/CatalogLookup.h"
#include "workbench/geometry/ModelRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

namespace wb::checks {

namespace {

using geometry::ElementRecord;
using geometry::HelixRecord;
using geometry::MemberRecord;
using geometry::UserObjectRecord;
using geometry::Vec3;

// Element kind codes the staircase gives its elements.
constexpr int kTube = 1, kStep = -2, kHandrail = 2, kPost = -3, kLowerRail = -4, kMiddleRail = -5;

double Wrap(double a) {
    a = std::fmod(a + std::numbers::pi, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a - std::numbers::pi;
}

double PlanAngle(const Vec3& v) { return std::atan2(v.y(), v.x()); }

double RadialDistance(const Vec3& p, const Vec3& axis) { return std::hypot(p.x() - axis.x(), p.y() - axis.y()); }

// Depth of a profile as the component takes it: the section box across index 2, in document units.
double ProfileDepth(const geometry::ModelRecords& records, const std::string& name) {
    const auto it = records.profiles.find(name);
    if (it == records.profiles.end()) throw MeasureError("profile '" + name + "' is not in the document");
    return std::abs(it->second.boxMin.z()) + std::abs(it->second.boxMax.z());
}

// The stair line: through the front edges of the tread tops, half a rise above a tread's top in its middle.
class StairLine {
public:
    StairLine(const std::vector<PlacedTread>& treads, double rise, double stepAngleRad, int sense)
        : treads_(treads), rise_(rise), d_(stepAngleRad), sense_(sense) {}

    // Its level at the plan angle of p, on the turn just below p.
    double LevelBelow(const Vec3& p, const Vec3& axis) const {
        const double phi = std::atan2(p.y() - axis.y(), p.x() - axis.x());
        double best = -std::numeric_limits<double>::infinity();
        for (int pass = 0; pass < 2 && !std::isfinite(best); ++pass)
            for (const auto& t : treads_) {
                const double delta = Wrap(phi - t.angle);
                // First within the treads' own sectors; past the ends of the stair the line goes on straight.
                if (pass == 0 && std::abs(delta) > d_ / 2 + 1e-6) continue;
                const double level = t.top.z() + rise_ / 2 + rise_ * sense_ * delta / d_;
                if (level <= p.z() + 1e-6 && level > best) best = level;
            }
        return best;
    }

private:
    const std::vector<PlacedTread>& treads_;
    double rise_, d_;
    int sense_;
};

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

double StairMeasures::StepAngleRad() const { return stepAngle * std::numbers::pi / 180; }

double GoingAt(const StairMeasures& m, double radius, bool chord) {
    const double d = m.StepAngleRad();
    return chord ? 2 * radius * std::sin(d / 2) : radius * d;
}

std::string LengthText(double value, UnitSystem units) {
    return units == UnitSystem::Imperial ? Fixed(value, 2) + " in" : Fixed(value, 1) + " mm";
}

StairMeasures MeasureStair(const nlohmann::json& dump, int id, const Catalogs& catalogs) {
    std::ostringstream skipped;
    const geometry::ModelRecords records = geometry::ReadModelRecords(dump, skipped);
    StairMeasures m;
    m.id = id;
    m.units = records.units;
    const double mmPerUnit = records.MillimetresPerUnit();
    const auto text = [&](double v) { return LengthText(v, m.units); };

    const geometry::MacroRecord* macro = nullptr;
    for (const auto& r : records.macros)
        if (r.id == id) macro = &r;
    if (!macro) throw MeasureError("no staircase " + std::to_string(id));

    std::vector<const ElementRecord*> steps, tubes, posts;
    std::vector<const ElementRecord*> handrails, lowerRails, middleRails;
    for (const auto& e : records.elements) {
        if (e.macro != id) continue;
        if (const auto* u = std::get_if<UserObjectRecord>(&e.data); u && u->kind == kStep) steps.push_back(&e);
        if (const auto* b = std::get_if<MemberRecord>(&e.data)) {
            if (b->kind == kTube) tubes.push_back(&e);
            if (b->kind == kPost) posts.push_back(&e);
        }
        if (const auto* h = std::get_if<HelixRecord>(&e.data)) {
            if (h->kind == kHandrail) handrails.push_back(&e);
            if (h->kind == kLowerRail) lowerRails.push_back(&e);
            if (h->kind == kMiddleRail) middleRails.push_back(&e);
        }
    }
    if (steps.size() < 2) throw MeasureError("staircase " + std::to_string(id) + " has fewer than two treads to measure");

    // Treads in climbing order, with their plan directions.
    std::vector<PlacedTread> treads;
    for (const auto* e : steps) {
        const auto& u = std::get<UserObjectRecord>(e->data);
        treads.push_back({e, u.insertion, PlanAngle(u.direction)});
    }
    std::stable_sort(treads.begin(), treads.end(),
                     [](const PlacedTread& a, const PlacedTread& b) { return a.top.z() < b.top.z(); });
    const Vec3 axis = treads.front().top;
    m.treads = static_cast<int>(treads.size());
    const auto number = [&](int param) {
        const auto it = macro->numbers.find(param);
        return it == macro->numbers.end() ? std::optional<double>() : std::optional<double>(it->second);
    };
    m.levelDifference = number(3).value_or(0);
    m.risers = static_cast<int>(std::lround(number(18).value_or(m.treads)));

    // Rises and turns between consecutive treads; the lower level is the macro object's position.
    const auto& first = std::get<UserObjectRecord>(treads.front().record->data);
    double turnSum = 0;
    {
        const double bottomRise = treads.front().top.z() - macro->position.z();
        m.rise = bottomRise;
        m.riseWhere = "lower level to step 1";
        for (std::size_t i = 1; i < treads.size(); ++i) {
            const double r = treads[i].top.z() - treads[i - 1].top.z();
            if (r > m.rise + 1e-9) {
                m.rise = r;
                m.riseWhere = "step " + std::to_string(i) + " to step " + std::to_string(i + 1);
            }
            turnSum += Wrap(treads[i].angle - treads[i - 1].angle);
        }
        if (!(std::abs(bottomRise - (treads[1].top.z() - treads[0].top.z())) < 1e-6 * std::max(1.0, m.rise)))
            m.riseWhere += " (the first rise differs)";
    }
    const double meanTurn = turnSum / static_cast<double>(treads.size() - 1);
    m.sense = meanTurn >= 0 ? 1 : -1;
    m.stepAngle = std::abs(meanTurn) * 180 / std::numbers::pi;
    if (!(m.stepAngle > 1e-6)) throw MeasureError("the treads of staircase " + std::to_string(id) + " do not turn");

    geometry::StepGeometry tread;
    try {
        tread = geometry::LookupStep(catalogs, first.database, first.name, mmPerUnit);
    } catch (const geometry::RecordError& e) {
        throw MeasureError(e.what());
    }
    m.treadDatabase = first.database;
    m.treadName = first.name;
    m.treadRadius = tread.radius;
    m.treadAngle = tread.angle;
    m.nosing = std::max(0.0, tread.shape.nosing);

    // Identical treads: the same step object, the same rise and the same turn from one to the next.
    const double riseTol = 1e-3 * std::max(1.0, m.rise), angleTol = 1e-4;
    for (std::size_t i = 1; i < treads.size(); ++i) {
        const auto& u = std::get<UserObjectRecord>(treads[i].record->data);
        const double r = treads[i].top.z() - treads[i - 1].top.z();
        const double turn = Wrap(treads[i].angle - treads[i - 1].angle);
        const double firstRise = treads[1].top.z() - treads[0].top.z();
        const double firstTurn = Wrap(treads[1].angle - treads[0].angle);
        if (u.database != first.database || u.name != first.name || std::abs(r - firstRise) > riseTol ||
            std::abs(turn - firstTurn) > angleTol) {
            if (m.differingTreads++ == 0) m.treadsWhere = "step " + std::to_string(i + 1) + " differs from step 1";
        }
    }
    if (m.differingTreads == 0) m.treadsWhere = std::to_string(m.treads) + " treads '" + m.treadName + "'";

    // Narrow edge of the clear width: the tube or the steps' sleeves round it, whichever is wider.
    m.innerRadius = std::max(0.0, tread.shape.sleeveRadius);
    m.innerWhat = "step sleeve";
    for (const auto* t : tubes) {
        const auto& b = std::get<MemberRecord>(t->data);
        const double r = ProfileDepth(records, b.profile) / 2;
        m.tubeRadius = std::max(m.tubeRadius, r);
        if (r > m.innerRadius) {
            m.innerRadius = r;
            m.innerWhat = "tube " + b.profile;
        }
    }

    // Wide edge: the nearest inner face of the railing (posts and rails), else the treads' edge.
    m.railing = !handrails.empty() || !posts.empty();
    m.outerRadius = m.treadRadius;
    m.outerWhat = "tread edge (no railing)";
    if (m.railing) {
        m.outerRadius = std::numeric_limits<double>::infinity();
        for (const auto* p : posts) {
            const auto& b = std::get<MemberRecord>(p->data);
            const double face = RadialDistance(b.start, axis) - ProfileDepth(records, b.profile) / 2;
            if (face < m.outerRadius) m.outerRadius = face, m.outerWhat = "post " + b.profile;
        }
        for (const auto* list : {&handrails, &middleRails, &lowerRails})
            for (const auto* h : *list) {
                const auto& r = std::get<HelixRecord>(h->data);
                const double face = RadialDistance(r.start, r.center) - ProfileDepth(records, r.profile) / 2;
                if (face < m.outerRadius - 1e-9)
                    m.outerRadius = face,
                    m.outerWhat = std::string(list == &handrails ? "handrail " : "rail ") + r.profile;
            }
    }
    if (!(m.outerRadius > m.innerRadius))
        throw MeasureError("staircase " + std::to_string(id) + " has no clear width between tube and railing");

    const TreadClearance clearance =
        MeasureTreadClearance(records, treads, catalogs, m.sense, m.stepAngle, m.treadAngle, m.rise, m.nosing,
                              m.innerRadius, m.outerRadius);
    m.headroom = clearance.headroom;
    m.treadThickness = clearance.thickness;
    m.headroomWhere = clearance.where + ", tread " + text(m.treadThickness) + " thick";

    if (!m.railing) return m;

    // The railing: every rail's height above the stair line, measured vertically at its own start.
    const StairLine line(treads, m.rise, m.StepAngleRad(), m.sense);
    m.railRadius = 0;
    for (const auto* p : posts)
        m.railRadius = std::max(m.railRadius, RadialDistance(std::get<MemberRecord>(p->data).start, axis));
    if (m.railRadius == 0 && !handrails.empty()) {
        const auto& r = std::get<HelixRecord>(handrails.front()->data);
        m.railRadius = RadialDistance(r.start, r.center);
    }
    const double going = m.StepAngleRad() * m.railRadius;  // along the railing
    const double slope = going > 0 ? m.rise / going : 0;
    const auto halfOf = [&](const HelixRecord& r) {
        return ProfileDepth(records, r.profile) / 2 * std::sqrt(1 + slope * slope);
    };
    const auto liftAt = [&](const Vec3& p) { return p.z() - line.LevelBelow(p, axis); };
    std::vector<RailLevel> rails;
    if (!handrails.empty()) {
        const auto& r = std::get<HelixRecord>(handrails.front()->data);
        const double centre = liftAt(r.start), half = halfOf(r);
        m.railingTopLift = centre + half;
        rails.push_back({"handrail", {centre - half}, {centre + half}});
    }
    // Rail segments run from post to post, each rail's in creation order: segment j + 1 starts at post j.
    const std::size_t perRail = posts.size() + 1;
    const auto addRails = [&](const std::vector<const ElementRecord*>& segments, const std::string& what) {
        for (std::size_t first = 0; first < segments.size(); first += perRail) {
            RailLevel level{what, {}, {}};
            const std::size_t last = std::min(segments.size(), first + perRail);
            for (std::size_t j = first + (last - first > 1 ? 1 : 0); j < last; ++j) {
                const auto& r = std::get<HelixRecord>(segments[j]->data);
                const double centre = liftAt(r.start), half = halfOf(r);
                level.bottom.push_back(centre - half);
                level.top.push_back(centre + half);
            }
            rails.push_back(std::move(level));
        }
    };
    addRails(middleRails, "middle rail");
    addRails(lowerRails, "lower rail");

    // The widest clear gap between neighbouring posts, measured straight between their faces.
    double postClear = std::numeric_limits<double>::max();
    if (posts.size() >= 2) {
        std::vector<const MemberRecord*> sorted;
        for (const auto* p : posts) sorted.push_back(&std::get<MemberRecord>(p->data));
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->start.z() < b->start.z(); });
        postClear = 0;
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            const double centres = std::hypot(sorted[i]->start.x() - sorted[i - 1]->start.x(),
                                              sorted[i]->start.y() - sorted[i - 1]->start.y());
            postClear = std::max(postClear, centres - ProfileDepth(records, sorted[i]->profile));
        }
    }
    if (rails.empty()) return m;  // posts without rails: nothing holds a sphere but the posts
    const GuardOpenings openings = MeasureGuardOpenings(rails, m.rise, going, postClear);
    m.panelOpening = openings.panel;
    m.panelWhere = openings.panelWhere;
    m.triangleOpening = openings.triangle;
    const auto lowest = std::min_element(rails.begin(), rails.end(),
                                         [](const RailLevel& a, const RailLevel& b) { return a.MeanTop() < b.MeanTop(); });
    m.lowestRailLift = *std::max_element(lowest->bottom.begin(), lowest->bottom.end());
    m.triangleWhere = "between the treads and the " + lowest->what + " (" + text(m.lowestRailLift) + " above them)";
    m.postClear = postClear;
    return m;
}

} // namespace wb::checks
