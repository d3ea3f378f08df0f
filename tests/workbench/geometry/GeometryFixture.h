// Catalogue entries and dump builders the geometry tests and the export benchmark share.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace geometry_fixture {

inline wb::Profile MakeProfile(std::string name, wb::SectionShape shape, std::vector<double> dims, double halfWidth,
                               double halfDepth) {
    wb::Profile p;
    p.name = std::move(name);
    p.kind = shape == wb::SectionShape::CircularHollow ? 36 : 1;
    p.shape = shape;
    p.dims = std::move(dims);
    p.boxMin = {0, -halfWidth, -halfDepth};
    p.boxMax = {0, halfWidth, halfDepth};
    return p;
}

// Real section sizes for the profiles the staircase fixture uses, and one of each other section shape.
inline wb::Catalogs Catalogs() {
    using wb::SectionShape;
    wb::Catalogs c;
    c.profiles = {
        MakeProfile("CHS 193.7x8.0", SectionShape::CircularHollow, {193.7, 8.0}, 96.85, 96.85),
        MakeProfile("CHS 42.4x2.6", SectionShape::CircularHollow, {42.4, 2.6}, 21.2, 21.2),
        MakeProfile("FL 40x8", SectionShape::Flat, {40, 8}, 4, 20),
        MakeProfile("L 50x50x5", SectionShape::Angle, {50, 50, 5}, 25, 25),
        MakeProfile("IPE 200", SectionShape::ISection, {200, 100, 5.6, 8.5, 12}, 50, 100),
        MakeProfile("RHS 100x50x4", SectionShape::RectangularHollow, {100, 50, 4}, 25, 50),
    };
    c.materials = {{"S235JR", "structural", 7850, true, true}, {"1.4301", "stainless", 7900, true, true}};
    wb::BoltSize m16;
    m16.name = "M16";
    m16.diameter = 16;
    m16.holeDiameter = 18;
    m16.headAcrossFlats = 24;
    m16.headHeight = 10;
    m16.nutHeight = 13;
    c.bolts.sizes = {m16};
    c.bolts.metricGrades = {"4.6", "8.8", "10.9"};
    c.bolts.metricLengths = {30, 35, 40, 45, 50, 60, 70, 80};
    wb::StepDatabase db;
    db.file = "helko_steps.udb";
    db.name = "HelkoSteps";
    db.category = "Helko";
    db.description = "Steps 800";
    wb::StepObject step;
    step.name = "Step 800";
    step.radius = 800;
    step.units = 1;
    step.params = {{"a", "30"}};
    step.shape = {8, 110, 170, 30};
    db.objects = {step};
    c.stepDatabases = {db};
    return c;
}

// The default staircase with railing: tube, base plate, 16 steps, handrail, 4 posts, rails, plates, welds, bolts.
inline nlohmann::json StaircaseDump() {
    const std::filesystem::path file = std::filesystem::path(HELKO_SOURCE_DIR) / "tests/fixtures/geometry/staircase.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("missing fixture " + file.string());
    return nlohmann::json::parse(in);
}

inline nlohmann::json Dump(nlohmann::json elements, const char* units = "metric") {
    return {{"units", units}, {"macros", nlohmann::json::array()}, {"elements", std::move(elements)},
            {"profiles", nlohmann::json::object()}};
}

inline nlohmann::json Element(int id, const char* op, nlohmann::json args, nlohmann::json changes = nlohmann::json::array()) {
    return {{"id", id}, {"macro", 1}, {"op", op}, {"args", std::move(args)}, {"changes", std::move(changes)}};
}

} // namespace geometry_fixture
