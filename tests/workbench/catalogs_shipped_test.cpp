// The shipped catalogs load and hold the sections, bolts, lists and step databases the staircase needs.
#include "component/host/Variant.h"
#include "workbench/catalogs/Catalogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using wb::Catalogs;

const Catalogs& Shipped() {
    // Loaded once per process and shared by every test here; if loading throws, the first test
    // that calls this fails.
    static const auto catalogs = Catalogs::Load(HELKO_DATA_DIR);
    return *catalogs;
}

// Sums the distances from the axis to both sides of the box in z (Depth) or y (Width). For CHS
// 88.9x4.0 this gives 44.45 + 44.45 = 88.9.
double Depth(const wb::Profile& p) { return std::abs(p.boxMin[2]) + std::abs(p.boxMax[2]); }
double Width(const wb::Profile& p) { return std::abs(p.boxMin[1]) + std::abs(p.boxMax[1]); }

TEST(CatalogsShipped, LoadsEveryCatalog) {
    const Catalogs& c = Shipped();
    EXPECT_FALSE(c.profiles.empty());
    EXPECT_FALSE(c.materials.empty());
    EXPECT_FALSE(c.weldTypes.empty());
    EXPECT_FALSE(c.families.empty());
    EXPECT_FALSE(c.metricPlateThicknesses.empty());
    EXPECT_FALSE(c.imperialPlateThicknesses.empty());
    EXPECT_FALSE(c.bolts.sizes.empty());
    // At least three, matching the three Helko files that the step database service lists.
    EXPECT_GE(c.stepDatabases.size(), 3u);
}

TEST(CatalogsShipped, CircularHollowSectionsCoverTheStandardRange) {
    const Catalogs& c = Shipped();
    std::set<double> diameters;
    for (const auto& p : c.profiles) {
        if (p.kind != 36) continue;
        EXPECT_EQ(p.shape, wb::SectionShape::CircularHollow) << p.name;
        // a round section's box is as deep and as wide as its outside diameter
        EXPECT_NEAR(Depth(p), p.dims[0], 1e-9) << p.name;
        EXPECT_NEAR(Width(p), p.dims[0], 1e-9) << p.name;
        // The wall must be thinner than the radius, so every section has a bore.
        EXPECT_LT(p.dims[1], p.dims[0] / 2) << p.name;
        // Only metric diameters are collected, because imperial pipes give theirs in inches.
        if (p.units == wb::UnitSystem::Metric) diameters.insert(p.dims[0]);
    }
    for (double d : {21.3, 26.9, 33.7, 42.4, 48.3, 60.3, 76.1, 88.9, 101.6, 114.3, 139.7, 168.3, 193.7, 219.1,
                     244.5, 273.0, 323.9})
        EXPECT_TRUE(diameters.count(d)) << d;
    // The ends are compared exactly, so the table holds no metric section below 21.3 or above
    // 323.9.
    EXPECT_EQ(*diameters.begin(), 21.3);
    EXPECT_EQ(*diameters.rbegin(), 323.9);

    const wb::Profile* chs = c.FindProfile("CHS 88.9x4.0");
    ASSERT_NE(chs, nullptr);
    EXPECT_NEAR(chs->massPerMetre, 8.38, 0.01);
    const wb::Profile* pipe = c.FindProfile("PIPE 3 STD");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->kind, 36);
    EXPECT_EQ(pipe->units, wb::UnitSystem::Imperial);
    // PIPE 3 STD is in inches: its outside diameter is 3.5.
    EXPECT_NEAR(Depth(*pipe), 3.5, 1e-9);
}

TEST(CatalogsShipped, OtherSectionKindsAreThereForTheFilter) {
    const Catalogs& c = Shipped();
    std::set<wb::SectionShape> otherShapes;
    for (const auto& p : c.profiles)
        if (p.kind != 36) otherShapes.insert(p.shape);
    EXPECT_TRUE(otherShapes.count(wb::SectionShape::Flat));
    EXPECT_TRUE(otherShapes.count(wb::SectionShape::Angle));
    EXPECT_TRUE(otherShapes.count(wb::SectionShape::ISection));

    const wb::Profile* ipe = c.FindProfile("IPE 200");
    ASSERT_NE(ipe, nullptr);
    EXPECT_NE(ipe->kind, 36);
    EXPECT_NEAR(Depth(*ipe), 200, 1e-9);  // depth runs along the web
    EXPECT_NEAR(Width(*ipe), 100, 1e-9);
    // FindProfile matches whole names only; a near miss gives nullptr.
    EXPECT_EQ(c.FindProfile("IPE 201"), nullptr);
}

// Catches typing slips in the section tables: the mass must follow from the dimensions and steel's density.
TEST(CatalogsShipped, MassFollowsFromTheSection) {
    const double pi = std::acos(-1.0);
    for (const auto& p : Shipped().profiles) {
        const auto& d = p.dims;
        double area = 0, tolerance = 0.03;  // fillets and corner radii are left out below
        switch (p.shape) {
        // π(D−t)t equals the ring area π/4(D²−(D−2t)²). For CHS 88.9x4.0 it is π·84.9·4 ≈ 1066.9
        // mm², and 1.0669e-3 m² · 7850 ≈ 8.375 kg/m against the stored 8.38.
        case wb::SectionShape::CircularHollow: area = pi * (d[0] - d[1]) * d[1]; break;
        case wb::SectionShape::Flat: area = d[0] * d[1]; break;
        // Legs d0 and d1 with thickness d2, with the overlapping corner square counted once.
        case wb::SectionShape::Angle: area = d[2] * (d[0] + d[1] - d[2]); break;
        // Two flanges of width d1 and thickness d3, a web of height d0−2·d3 and thickness d2, and
        // the four root fillets of radius d4, each (1−π/4)·r².
        case wb::SectionShape::ISection: area = 2 * d[1] * d[3] + (d[0] - 2 * d[3]) * d[2] + (4 - pi) * d[4] * d[4]; break;
        case wb::SectionShape::RectangularHollow:
            area = 2 * d[2] * (d[0] + d[1] - 2 * d[2]);
            // The wider tolerance covers the corner radii that this formula leaves out.
            tolerance = 0.07;
            break;
        }
        // Metric dimensions are in mm (mm² × 1e-6); imperial ones are in inches (× 0.0254²).
        // massPerMetre is compared as kg/m in both systems, using a density of 7850 kg/m³.
        const double metres2 = area * (p.units == wb::UnitSystem::Metric ? 1e-6 : 0.0254 * 0.0254);
        EXPECT_NEAR(p.massPerMetre / (metres2 * 7850), 1.0, tolerance) << p.name;
    }
}

TEST(CatalogsShipped, BoltsGradesAndLists) {
    const Catalogs& c = Shipped();
    struct Case {
        double d;
        wb::UnitSystem units;
        double hole;
    };
    // the dialog defaults: M16 in an 18 mm hole, 1/2" in a 9/16" hole
    for (const Case& k : {Case{16, wb::UnitSystem::Metric, 18}, Case{20, wb::UnitSystem::Metric, 22},
                          Case{0.5, wb::UnitSystem::Imperial, 0.5625}, Case{1, wb::UnitSystem::Imperial, 1.125}}) {
        // Looks sizes up by nominal diameter within one unit system, so 16 finds M16 only as
        // metric.
        const wb::BoltSize* b = c.FindBoltSize(k.d, k.units);
        ASSERT_NE(b, nullptr) << k.d;
        EXPECT_DOUBLE_EQ(b->holeDiameter, k.hole) << b->name;
    }
    EXPECT_EQ(c.FindBoltSize(16, wb::UnitSystem::Imperial), nullptr);
    const auto has = [](const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(c.bolts.metricGrades, "4.6"));
    EXPECT_TRUE(has(c.bolts.imperialGrades, "A325"));

    const auto hasNumber = [](const std::vector<double>& v, double x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    EXPECT_TRUE(hasNumber(c.metricPlateThicknesses, 10));
    EXPECT_TRUE(hasNumber(c.imperialPlateThicknesses, 0.5));
    EXPECT_TRUE(std::any_of(c.weldTypes.begin(), c.weldTypes.end(), [](const auto& w) { return w.code == 0; }));
    for (const char* category : {"Profile", "Additional Elements"})
        EXPECT_TRUE(std::any_of(c.families.begin(), c.families.end(),
                                [&](const auto& f) { return f.category == category; }))
            << category;
    EXPECT_TRUE(std::any_of(c.materials.begin(), c.materials.end(), [](const auto& m) { return m.forPlates; }));
    ASSERT_NE(c.FindMaterial("S235JR"), nullptr);
    EXPECT_TRUE(c.FindMaterial("S235JR")->forProfiles);
}

// Every shipped step must be readable by the dialog: a parameter "a" (case and blanks aside) holding a number
// with either decimal mark, and a radius in the usual range of its unit.
TEST(CatalogsShipped, StepDatabasesAreReadable) {
    const Catalogs& c = Shipped();
    int metric = 0, imperial = 0;
    for (const auto& db : c.stepDatabases) {
        EXPECT_EQ(db.category, "Helko");
        ASSERT_FALSE(db.objects.empty()) << db.file;
        EXPECT_EQ(c.FindStepDatabaseByFile(db.file), &db);
        EXPECT_EQ(c.FindStepDatabaseByName(db.name), &db);
        (db.objects.front().units == 1 ? metric : imperial)++;
        for (const auto& o : db.objects) {
            if (o.units == 1) {
                // The radius must lie in 600–1100 for millimetres and 24–44 for inches.
                EXPECT_TRUE(o.radius >= 600 && o.radius <= 1100) << o.name;
            } else {
                EXPECT_TRUE(o.radius >= 24 && o.radius <= 44) << o.name;
            }
            const auto a = std::find_if(o.params.begin(), o.params.end(), [](const auto& p) {
                // The name matches when, trimmed of blanks, it is the single letter a or A. For "
                // A " both b and e are 1.
                const auto b = p.first.find_first_not_of(' '), e = p.first.find_last_not_of(' ');
                return b != std::string::npos && e == b && (p.first[b] == 'a' || p.first[b] == 'A');
            });
            ASSERT_NE(a, o.params.end()) << o.name;
            std::string value = a->second;
            // "22,5" becomes "22.5" before parsing, so either decimal mark passes.
            std::replace(value.begin(), value.end(), ',', '.');
            double angle = 0;
            EXPECT_TRUE(host::Variant::ParseNumber(value, angle)) << o.name << ": " << a->second;
            EXPECT_TRUE(angle > 0 && angle < 90) << o.name;
            EXPECT_LT(o.shape.sleeveRadius, o.radius) << o.name;
        }
    }
    EXPECT_GE(metric, 2);
    EXPECT_GE(imperial, 1);
}

TEST(CatalogsShipped, DefaultDataDirFollowsTheEnvironment) {
    // The old value is saved, because TestMain may have set HELKO_DATA_DIR; it is restored only if
    // it was set, otherwise the variable stays unset.
    const char* old = std::getenv("HELKO_DATA_DIR");
    const std::string saved = old ? old : "";
    setenv("HELKO_DATA_DIR", "/tmp/helko-elsewhere", 1);
    EXPECT_EQ(Catalogs::DefaultDataDir(), std::filesystem::path("/tmp/helko-elsewhere"));
    unsetenv("HELKO_DATA_DIR");
    // without the variable a build tree falls back to the data folder of the sources
    EXPECT_TRUE(std::filesystem::exists(Catalogs::DefaultDataDir() / "profiles.json"));
    if (old) setenv("HELKO_DATA_DIR", saved.c_str(), 1);
}

} // namespace
