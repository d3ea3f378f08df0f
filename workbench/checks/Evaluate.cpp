// Each rule's value as its code defines it, its limits in the document's unit, and its verdict.
#include "workbench/checks/Evaluate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb::checks {

namespace {

double DocPerRuleUnit(const StairMeasures& m, const RuleSet& set) {
    return MillimetresPer(set.unit) / (m.units == UnitSystem::Imperial ? 25.4 : 1.0);
}

bool Within(double value, const std::optional<double>& min, const std::optional<double>& max) {
    // Limits are compared with a hair of room, so a rise of exactly 200 meets a limit of 200.
    const auto room = [](double limit) { return 1e-9 * std::max(1.0, std::abs(limit)); };
    return (!min || value >= *min - room(*min)) && (!max || value <= *max + room(*max));
}

} // namespace

std::string RuleResult::Note() const { return unconfirmed ? where + "; unconfirmed" : where; }

geometry::WalkingLine WalkingLineOf(const RuleSet& set, UnitSystem units) {
    const double docPerRuleUnit = MillimetresPer(set.unit) / (units == UnitSystem::Imperial ? 25.4 : 1.0);
    geometry::WalkingLine line;
    line.middle = set.walkline.middle;
    if (!line.middle) line.fromNarrowEdge = set.walkline.fromNarrowEdge * docPerRuleUnit;
    line.chord = set.going == GoingMeasure::Chord;
    return line;
}

double WalklineRadius(const StairMeasures& m, const RuleSet& set) {
    return geometry::WalkingLineRadius(m, WalkingLineOf(set, m.units));
}

StaircaseResult Evaluate(const StairMeasures& m, const RuleSet& set) {
    const double k = DocPerRuleUnit(m, set);
    const auto len = [&](double v) { return LengthText(v, m.units); };
    const bool chord = set.going == GoingMeasure::Chord;
    const char* measure = chord ? "chord" : "arc";
    const double rw = WalklineRadius(m, set);
    const std::string walkline =
        "walking line r = " + len(rw) +
        (set.walkline.middle ? std::string(" (middle of the clear width)")
                             : " (" + len(set.walkline.fromNarrowEdge * k) + " from the narrow edge)");

    StaircaseResult out;
    out.id = m.id;
    out.code = set.name;
    out.title = set.title;
    for (const Rule& rule : set.rules) {
        RuleResult r;
        r.rule = std::string(RuleName(rule.id));
        r.clause = rule.clause;
        r.unconfirmed = rule.unconfirmed;
        if (rule.min) r.min = *rule.min * k;
        if (rule.max) r.max = *rule.max * k;
        switch (rule.id) {
        case RuleId::Rise:
            r.value = m.rise;
            r.where = m.riseWhere;
            break;
        case RuleId::GoingWalkline:
            r.value = m.GoingAt(rw, chord);
            r.where = walkline + ", " + measure;
            break;
        case RuleId::GoingInner: {
            const double at = rule.at * k, radius = m.innerRadius + at;
            r.value = m.GoingAt(radius, chord);
            r.where = "r = " + len(radius) + " (" + (at > 0 ? len(at) + " from the narrow edge" : "narrow edge") +
                      " of the clear width), " + measure;
            break;
        }
        case RuleId::GoingOuter: {
            const double at = rule.at * k, radius = m.outerRadius - at;
            r.value = m.GoingAt(radius, chord);
            r.where = "r = " + len(radius) + " (" + (at > 0 ? len(at) + " from the wide edge" : "wide edge") +
                      " of the clear width), " + measure;
            break;
        }
        case RuleId::StepRule:
            r.value = 2 * m.rise + m.GoingAt(rw, chord);
            r.where = "2R + G, " + walkline + ", " + measure;
            break;
        case RuleId::ClearWidth:
            r.value = m.ClearWidth();
            r.where = "from the " + m.innerWhat + " (r = " + len(m.innerRadius) + ") to the " + m.outerWhat +
                      " (r = " + len(m.outerRadius) + ")";
            break;
        case RuleId::WalklineRadius:
            r.value = rw;
            r.where = set.walkline.middle ? "middle of the clear width"
                                          : len(set.walkline.fromNarrowEdge * k) + " from the narrow edge";
            break;
        case RuleId::Headroom:
            r.value = m.headroom;
            r.where = m.headroomWhere;
            break;
        case RuleId::RailingHeight:
            if (!m.railing) {
                r.where = "no railing";
                break;
            }
            {
                // Measured above the tread's front edge (half a tread from its middle, where the stair line is
                // taken), then back to the nosing, where the handrail is lower by the stair's slope.
                const double d = m.StepAngleRad(), a = m.treadAngle * std::numbers::pi / 180;
                const double back = std::asin(std::min(1.0, m.nosing / std::max(rw, 1e-9)));
                r.value = m.railingTopLift + m.rise / 2 - m.rise * (a / 2 + back) / d;
                r.where = "handrail top above the nosing on the " + walkline;
            }
            break;
        case RuleId::GuardOpening:
            if (!m.railing) {
                r.where = "no railing";
                break;
            }
            {
                // Two limits may apply; the opening that comes nearer to its own sphere decides.
                const double sphere = *rule.sphere * k;
                const double triangle = rule.triangleSphere.value_or(*rule.sphere) * k;
                const bool panelGoverns = m.panelOpening / sphere >= m.triangleOpening / triangle;
                r.value = panelGoverns ? m.panelOpening : m.triangleOpening;
                r.max = panelGoverns ? sphere : triangle;
                r.pass = m.panelOpening < sphere && m.triangleOpening < triangle;
                r.where = "largest sphere " + (panelGoverns ? m.panelWhere : m.triangleWhere) + " at r = " +
                          len(m.railRadius);
                const auto compare = [&](double v, double limit) { return len(v) + (v < limit ? " < " : " >= ") + len(limit); };
                if (rule.triangleSphere)
                    r.where += panelGoverns ? "; treads to lowest rail " + compare(m.triangleOpening, triangle)
                                            : "; between rails " + compare(m.panelOpening, sphere);
            }
            break;
        case RuleId::IdenticalTreads:
            r.value = m.differingTreads;
            r.max = 0;
            r.where = m.treadsWhere;
            break;
        }
        if (rule.id == RuleId::RailingHeight || rule.id == RuleId::GuardOpening) {
            if (!m.railing) r.pass = !rule.required;
            else if (rule.id == RuleId::RailingHeight) r.pass = Within(r.value, r.min, r.max);
        } else {
            r.pass = Within(r.value, r.min, r.max);
        }
        out.pass = out.pass && r.pass;
        out.rules.push_back(std::move(r));
    }
    return out;
}

} // namespace wb::checks
