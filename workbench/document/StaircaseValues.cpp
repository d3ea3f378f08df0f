// The table of the staircase's stored values and the checks every host path shares: update and modify before they
// regenerate, the end of every generation, the last-used store and the dialog's OK.
#include "workbench/document/StaircaseValues.h"

#include "component/host/StoredParameters.h"
#include "component/host/Variant.h"
#include "workbench/catalogs/ModelRange.h"

#include <cmath>
#include <cstdio>

namespace wb {

namespace {

namespace P = host::params;

constexpr ValueLimit Above(double v) { return {v, false}; }
constexpr ValueLimit AtLeast(double v) { return {v, true}; }
constexpr ValueLimit Below(double v) { return {v, false}; }
constexpr ValueLimit AtMost(double v) { return {v, true}; }

// What the host requires beyond the kind of value: the limits the staircase dialog and the railing connection
// dialog set, the values without which nothing can be rebuilt, and the catalogue entries a value names.
struct Requirement {
    P::ParamId id;
    bool required = false;
    std::optional<ValueLimit> min{}, maxMetric{}, maxImperial{};
    CatalogueUse catalogue = CatalogueUse::None;
    std::int32_t onlyWith = 0;
};

// 0 steps is a staircase of a tube and a base plate, as create makes it: the count is required, not above 0.
const Requirement kRequirements[] = {
    {P::kConstTubeProf, true, {}, {}, {}, CatalogueUse::Profile},
    {P::kStepDatabase, true, {}, {}, {}, CatalogueUse::StepDatabase},
    {P::kStepName, true, {}, {}, {}, CatalogueUse::Step},
    {P::kStepNumber, true},
    {P::kBaseAngleFirstStep, false, AtLeast(0), Below(360), Below(360)},
    {P::kStepsAngleDiff, true, Above(0), Below(360), Below(360)},
    {P::kBaseAngleLastStep, false, AtLeast(0), Below(360), Below(360)},
    {P::kBasePlateWidth, false, Above(0)},
    {P::kHolesGaugeHor, false, Above(0)},
    {P::kBasePlateHeight, false, Above(0)},
    {P::kHolesGaugeVer, false, Above(0)},
    {P::kWeldThick, false, Above(0)},
    {P::kBasePlateHolesDiam, false, Above(0)},
    {P::kBasePlateThick, false, Above(0)},
    {P::kPostsProfile, false, {}, {}, {}, CatalogueUse::Profile, P::kGenRailing},
    {P::kHandrailProfile, false, {}, {}, {}, CatalogueUse::Profile, P::kGenRailing},
    {P::kMiddleRailProfile, false, {}, {}, {}, CatalogueUse::Profile, P::kMiddleRail},
    {P::kLowerRailProfile, false, {}, {}, {}, CatalogueUse::Profile, P::kLowerRail},
    // Beyond 3 m (120 in) a railing is a wall: the dialog stops there.
    {P::kRailingHeight, false, Above(0), AtMost(3000), AtMost(120)},
    {P::kRailLowDist, false, Above(0)},
    {P::kConnPlateThick, false, Above(0)},
    {P::kConnPlateHeight, false, Above(0)},
    {P::kConnBoltsDist, false, Above(0)},
    {P::kConnPlateLength, false, Above(0)},
    {P::kConnWeldThick, false, Above(0)},
};

ValueKind KindOf(P::UnitKind unit) {
    switch (unit) {
    case P::UnitKind::Count: return ValueKind::Count;
    case P::UnitKind::LengthList: return ValueKind::NumberList;
    case P::UnitKind::Text: return ValueKind::Text;
    default: return ValueKind::Number;
    }
}

std::vector<StaircaseValue> MakeTable() {
    std::vector<StaircaseValue> table;
    for (const auto& p : P::kStoredParameters) {
        StaircaseValue v{};
        v.id = p.id;
        v.name = std::string(p.title);
        v.control = P::QualifiedControl(p);
        v.kind = KindOf(p.unit);
        v.length = p.unit == P::UnitKind::Length || p.unit == P::UnitKind::Thickness ||
                   p.unit == P::UnitKind::LengthList;
        v.decimalsMetric = P::ShownDecimals(p, true);
        v.decimalsImperial = P::ShownDecimals(p, false);
        for (const auto& r : kRequirements) {
            if (r.id != p.id) continue;
            v.required = r.required;
            v.min = r.min;
            v.maxMetric = r.maxMetric;
            v.maxImperial = r.maxImperial;
            v.catalogue = r.catalogue;
            v.onlyWith = r.onlyWith;
        }
        table.push_back(std::move(v));
    }
    return table;
}

std::string NumberText(double n) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", n);
    return text;
}

const char* UnitText(UnitSystem units) { return units == UnitSystem::Metric ? "mm" : "in"; }

double Shown(double n, int decimals) {
    if (decimals < 0) return n;
    const double scale = std::pow(10.0, decimals);
    // The control rounds halves to the even neighbour, as nearbyint does in the default rounding mode.
    return std::nearbyint(n * scale) / scale;
}

std::string LimitBreak(double n, const std::optional<ValueLimit>& min, const std::optional<ValueLimit>& max) {
    if (min && (min->inclusive ? n < min->value : n <= min->value))
        return min->inclusive ? "is below the minimum " + NumberText(min->value)
                              : "must be greater than " + NumberText(min->value);
    if (max && (max->inclusive ? n > max->value : n >= max->value))
        return max->inclusive ? "is above the maximum " + NumberText(max->value)
                              : "must be less than " + NumberText(max->value);
    return {};
}

} // namespace

const std::vector<StaircaseValue>& StaircaseValues() {
    static const std::vector<StaircaseValue> table = MakeTable();
    return table;
}

const StaircaseValue* FindStaircaseValue(std::int32_t id) {
    for (const auto& v : StaircaseValues())
        if (v.id == id) return &v;
    return nullptr;
}

std::string ValueName(const StaircaseValue& value) {
    return "parameter " + std::to_string(value.id) + " (" + value.name + ", " + value.control + ")";
}

std::string NumberProblem(const StaircaseValue& value, double n, UnitSystem units) {
    const std::string shownN = NumberText(n);
    if (!std::isfinite(n)) return "is not a finite number";
    if (value.kind == ValueKind::Count) {
        if (n != std::floor(n) || n < 0 || n > 32767) return shownN + " is not a count (a whole number from 0 to 32767)";
        return {};
    }
    if (value.length && std::fabs(n) > ModelRange(units))
        return shownN + " is outside the model's range of " + NumberText(ModelRange(units)) + " " + UnitText(units);
    const auto max = units == UnitSystem::Metric ? value.maxMetric : value.maxImperial;
    if (const auto why = LimitBreak(n, value.min, max); !why.empty()) return shownN + " " + why;
    const int decimals = units == UnitSystem::Metric ? value.decimalsMetric : value.decimalsImperial;
    const double shown = Shown(n, decimals);
    if (shown != n) {
        if (const auto why = LimitBreak(shown, value.min, max); !why.empty())
            return shownN + " shows as " + NumberText(shown) + " with the control's " + std::to_string(decimals) +
                   " decimals, and " + NumberText(shown) + " " + why;
    }
    return {};
}

std::string TextProblem(const StaircaseValue& value, const std::string& text, UnitSystem units) {
    if (value.kind == ValueKind::Text) return {};
    if (value.kind == ValueKind::NumberList) {
        std::size_t at = 0;
        while (at < text.size()) {
            const auto start = text.find_first_not_of(" \t", at);
            if (start == std::string::npos) break;
            const auto end = text.find_first_of(" \t", start);
            const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            double n = 0;
            if (!host::Variant::ParseNumber(word, n)) return "holds '" + word + "', which is not a number";
            if (!std::isfinite(n)) return "holds '" + word + "', which is not a finite number";
            if (std::fabs(n) > ModelRange(units))
                return "holds " + word + ", outside the model's range of " + NumberText(ModelRange(units)) + " " +
                       UnitText(units);
            at = end == std::string::npos ? text.size() : end;
        }
        return {};
    }
    double n = 0;
    if (!host::Variant::ParseNumber(text, n)) return "is not a number";
    return NumberProblem(value, n, units);
}

std::vector<JointProblem> JointProblems(const std::function<std::optional<double>(std::int32_t)>& number,
                                        UnitSystem units) {
    std::vector<JointProblem> out;
    const auto unit = std::string(" ") + UnitText(units);
    const auto levelDiff = number(3);
    if (levelDiff && !(*levelDiff > 0))
        out.push_back({"txtInfLevelDiff", "the level difference " + NumberText(*levelDiff) + unit +
                                              " (the upper point above the lower, with txtUpperPointOffset and "
                                              "txtLowerPointOffset) must be greater than 0"});
    const auto extension = number(4), plate = number(35);
    if (levelDiff && extension && plate) {
        const double tube = *extension + *levelDiff - *plate;
        if (!(tube > 0))
            out.push_back({"txtConstTubeExt", NumberText(*extension) + unit + " leaves the central tube " +
                                                  NumberText(tube) + unit + " long (level difference " +
                                                  NumberText(*levelDiff) + unit + ", base plate " +
                                                  NumberText(*plate) + unit + "); it must be longer than 0"});
    }
    const auto hole = number(111), bolt = number(112);
    if (hole && bolt && *hole < *bolt)
        out.push_back({"FrmRailing.txtHolesDiam", NumberText(*hole) + unit + " is below the bolt diameter " +
                                                      NumberText(*bolt) + unit});
    return out;
}

} // namespace wb
