// Catalogue look-ups in document units.
#include "workbench/records/CatalogLookup.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <cmath>
#include <sstream>

namespace wb::geometry {

const Profile* LookupProfile(const Catalogs& catalogs, const std::string& name) {
    for (const auto& p : catalogs.profiles)
        if (p.name == name) return &p;
    return nullptr;
}

const Material* LookupMaterial(const Catalogs& catalogs, const std::string& name) {
    for (const auto& m : catalogs.materials)
        if (m.name == name) return &m;
    return nullptr;
}

double DensityOf(const Catalogs& catalogs, const std::string& material) {
    if (const Material* m = LookupMaterial(catalogs, material); m && m->density > 0) return m->density;
    return 7850.0;
}

namespace {

// Step parameters are written by hand: names in any case with stray blanks, decimals with a point or a comma.
std::optional<double> ParamNumber(const StepObject& o, const std::string& key) {
    const auto normal = [](std::string t) {
        t.erase(0, t.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t") + 1);
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    for (const auto& [k, v] : o.params)
        if (normal(k) == normal(key)) {
            std::string text = v;
            std::replace(text.begin(), text.end(), ',', '.');
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            double d = 0;
            if (in >> d && std::isfinite(d)) return d;
        }
    return std::nullopt;
}

} // namespace

StepGeometry LookupStep(const Catalogs& catalogs, const std::string& database, const std::string& name,
                        double mmPerDocUnit) {
    const StepDatabase* db = nullptr;
    for (const auto& d : catalogs.stepDatabases)
        if (d.name == database) { db = &d; break; }
    if (!db)
        for (const auto& d : catalogs.stepDatabases)
            if (d.file == database) { db = &d; break; }
    if (!db) throw RecordError("step database \"" + database + "\" not found");
    const StepObject* obj = nullptr;
    for (const auto& o : db->objects)
        if (o.name == name) { obj = &o; break; }
    if (!obj) throw RecordError("step \"" + name + "\" not in database \"" + database + "\"");

    const double f = (obj->units == 0 ? 25.4 : 1.0) / mmPerDocUnit;
    StepGeometry g;
    g.radius = obj->radius * f;
    g.shape.plateThickness = obj->shape.plateThickness * f;
    g.shape.sleeveRadius = obj->shape.sleeveRadius * f;
    g.shape.sleeveLength = obj->shape.sleeveLength * f;
    g.shape.nosing = obj->shape.nosing * f;
    g.shape.edgeDepth = obj->shape.edgeDepth * f;
    g.shape.edgeLength = obj->shape.edgeLength * f;
    const auto a = ParamNumber(*obj, "a");
    if (!a || *a <= 0 || *a >= 360) throw RecordError("step \"" + name + "\" has no valid angle \"a\"");
    g.angle = *a;
    if (g.radius <= 0 || g.shape.plateThickness <= 0) throw RecordError("step \"" + name + "\" has no valid shape");
    if (g.shape.sleeveRadius >= g.radius) throw RecordError("step \"" + name + "\" has its sleeve wider than the step");
    return g;
}

BoltGeometry LookupBolt(const Catalogs& catalogs, double diameter, double mmPerDocUnit) {
    const double dMm = diameter * mmPerDocUnit;
    const BoltSize* best = nullptr;
    for (const auto& s : catalogs.bolts.sizes) {
        const double sMm = s.diameter * MillimetresPer(s.units);
        if (std::abs(sMm - dMm) < 0.05 && (!best || s.units == (mmPerDocUnit > 1 ? UnitSystem::Imperial : UnitSystem::Metric)))
            best = &s;
    }
    BoltGeometry g;
    if (best && best->headAcrossFlats > 0) {
        const double f = MillimetresPer(best->units) / mmPerDocUnit;
        g.name = best->name;
        g.diameter = diameter;
        g.headAcrossFlats = best->headAcrossFlats * f;
        g.headHeight = best->headHeight * f;
        g.nutHeight = best->nutHeight * f;
        return g;
    }
    std::ostringstream n;
    n << diameter;
    g.name = n.str();
    g.diameter = diameter;
    g.headAcrossFlats = 1.5 * diameter;
    g.headHeight = 0.65 * diameter;
    g.nutHeight = 0.8 * diameter;
    return g;
}

double BoltLength(const Catalogs& catalogs, const BoltGeometry& bolt, double grip, double mmPerDocUnit) {
    const double needed = grip + bolt.nutHeight + 0.25 * bolt.diameter;
    const bool imperial = mmPerDocUnit > 1;
    const auto& lengths = imperial ? catalogs.bolts.imperialLengths : catalogs.bolts.metricLengths;
    double best = 0;
    for (double l : lengths)
        if (l >= needed - 1e-9 && (best == 0 || l < best)) best = l;
    if (best > 0) return best;
    // Beyond the catalogue: round up to the next 5 mm or quarter inch.
    const double step = imperial ? 0.25 : 5.0;
    return std::ceil(needed / step - 1e-9) * step;
}

} // namespace wb::geometry
