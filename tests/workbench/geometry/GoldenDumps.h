// Kept dumps of the staircases the component makes: written one element per line, compared field by field.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace geometry_fixture {

// The dump as kept in the source tree: one element and one staircase per line, so a change reads as lines.
std::string GoldenText(const nlohmann::json& dump);

// What differs between the kept dump and the one made now, one line each, in words a detailer follows:
// "element 7 CreateUserObject origin[2]: 400 became 450". Numbers equal within a part in 10^9 are equal.
std::vector<std::string> DumpDifferences(const nlohmann::json& kept, const nlohmann::json& made);

} // namespace geometry_fixture
