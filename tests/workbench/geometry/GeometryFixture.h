// The shipped catalogues and small hand-made dumps for the geometry tests of single records.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

namespace geometry_fixture {

// The shipped catalogues.
inline wb::Catalogs Catalogs() { return *wb::Catalogs::Load(HELKO_DATA_DIR); }

inline nlohmann::json Dump(nlohmann::json elements, const char* units = "metric") {
    return {{"units", units}, {"macros", nlohmann::json::array()}, {"elements", std::move(elements)},
            {"profiles", nlohmann::json::object()}};
}

inline nlohmann::json Element(int id, const char* op, nlohmann::json args, nlohmann::json changes = nlohmann::json::array()) {
    return {{"id", id}, {"macro", 1}, {"op", op}, {"args", std::move(args)}, {"changes", std::move(changes)}};
}

} // namespace geometry_fixture
