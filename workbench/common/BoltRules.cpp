// Bolt catalogue look-ups and the clearance-hole rule for sizes the catalogue lacks.
#include "workbench/common/BoltRules.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {
bool SameDiameter(double a, double b) { return std::abs(a - b) < 1e-6; }
} // namespace

UnitSystem UnitsOfMeasurement(const host::Variant& measurement) {
    return measurement.IsNumeric() && measurement.ToNumber() != 0.0 ? UnitSystem::Metric : UnitSystem::Imperial;
}

std::vector<const BoltSize*> BoltSizes(const BoltCatalog& bolts, UnitSystem units) {
    std::vector<const BoltSize*> out;
    for (const auto& s : bolts.sizes)
        if (s.units == units) out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->diameter < b->diameter; });
    return out;
}

const std::vector<std::string>& BoltGrades(const BoltCatalog& bolts, UnitSystem units) {
    return units == UnitSystem::Metric ? bolts.metricGrades : bolts.imperialGrades;
}

const std::vector<double>& BoltLengths(const BoltCatalog& bolts, UnitSystem units) {
    return units == UnitSystem::Metric ? bolts.metricLengths : bolts.imperialLengths;
}

const BoltSize* FindBoltSize(const BoltCatalog& bolts, UnitSystem units, double diameter) {
    for (const auto& s : bolts.sizes)
        if (s.units == units && SameDiameter(s.diameter, diameter)) return &s;
    return nullptr;
}

double ClearanceHole(const BoltCatalog* bolts, UnitSystem units, double diameter) {
    if (bolts)
        if (const BoltSize* s = FindBoltSize(*bolts, units, diameter); s && s->holeDiameter > 0) return s->holeDiameter;
    if (units == UnitSystem::Imperial) return diameter + 1.0 / 16.0;
    return diameter <= 24.0 ? diameter + 2.0 : diameter + 3.0;
}

double DefaultBoltDiameter(UnitSystem units) { return units == UnitSystem::Metric ? 16.0 : 0.625; }

std::string DefaultBoltGrade(const BoltCatalog* bolts, UnitSystem units) {
    const std::string wanted = units == UnitSystem::Metric ? "4.6" : "A307";
    if (!bolts) return wanted;
    const auto& grades = BoltGrades(*bolts, units);
    if (grades.empty() || std::find(grades.begin(), grades.end(), wanted) != grades.end()) return wanted;
    return grades.front();
}

std::string GradeIn(const BoltCatalog* bolts, UnitSystem units, const std::string& grade) {
    if (bolts) {
        const auto& own = BoltGrades(*bolts, units);
        if (std::find(own.begin(), own.end(), grade) != own.end()) return grade;
    }
    const UnitSystem other = units == UnitSystem::Metric ? UnitSystem::Imperial : UnitSystem::Metric;
    return grade == DefaultBoltGrade(bolts, other) ? DefaultBoltGrade(bolts, units) : grade;
}

} // namespace wb
