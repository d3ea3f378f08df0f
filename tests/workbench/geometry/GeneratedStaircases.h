// Staircases made by the real component at test time: the helko program creates them, the dump is read back.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace geometry_fixture {

struct Variant {
    std::string name;
    std::vector<std::string> createArgs;  // after "helko create DOC"
};

// The railed staircase of scripts/run.sh (lower and middle rails) and the variants the geometry is checked on:
// left hand, imperial, posts on every 0, 1 and 9 steps, a first post far up, the end post, rotated user axes,
// offsets.
const std::vector<Variant>& Variants();
const Variant& VariantNamed(const std::string& name);

// Runs the helko program on a fresh document and answers its dump; the same variant is made once per process.
// Throws std::runtime_error with the program's own message when it fails.
const nlohmann::json& GeneratedDump(const Variant& variant);

} // namespace geometry_fixture
