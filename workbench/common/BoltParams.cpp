// Reading and writing the bolt-parameter text.
#include "workbench/common/BoltParams.h"

#include "component/host/Variant.h"

#include <cmath>
#include <sstream>

namespace wb {

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<double> PositiveNumber(const std::string& s) {
    double d = 0;
    if (host::Variant::ParseNumber(s, d) && d > 0) return d;
    return std::nullopt;
}

} // namespace

BoltParams ParseBoltParams(const std::string& text) {
    BoltParams p;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(item.substr(0, eq));
        const std::string value = Trim(item.substr(eq + 1));
        if (value.empty()) continue;
        if (key == "diameter") p.diameter = PositiveNumber(value);
        else if (key == "grade") p.grade = value;
        else if (key == "hole") p.hole = PositiveNumber(value);
        else if (key == "length") p.length = PositiveNumber(value);
        else if (key == "holetype") p.holeType = value;
        else if (key == "count") {
            if (auto n = PositiveNumber(value); n && *n == std::floor(*n) && *n < 1e6) p.count = static_cast<int>(*n);
        } else if (key == "units") {
            if (value == "mm") p.units = UnitSystem::Metric;
            else if (value == "in") p.units = UnitSystem::Imperial;
        }
    }
    return p;
}

std::string FormatBoltParams(const BoltParams& p) {
    std::string out;
    auto add = [&out](const char* key, const std::string& value) {
        if (!out.empty()) out += ';';
        out += key;
        out += '=';
        out += value;
    };
    using host::Variant;
    if (p.diameter) add("diameter", Variant::FormatNumber(*p.diameter));
    if (p.grade) add("grade", *p.grade);
    if (p.hole) add("hole", Variant::FormatNumber(*p.hole));
    if (p.length) add("length", Variant::FormatNumber(*p.length));
    if (p.holeType) add("holetype", *p.holeType);
    if (p.count) add("count", std::to_string(*p.count));
    if (p.units) add("units", *p.units == UnitSystem::Metric ? "mm" : "in");
    return out;
}

} // namespace wb
