// The shipped catalogues and the staircase dump the geometry tests and the export benchmark share.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace geometry_fixture {

// The shipped catalogues.
inline wb::Catalogs Catalogs() { return *wb::Catalogs::Load(HELKO_DATA_DIR); }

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
