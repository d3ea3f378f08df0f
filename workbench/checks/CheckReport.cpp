// Table and JSON forms of a check; numbers rounded to what a drawing shows, lengths in the document's unit.
#include "workbench/checks/CheckReport.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace wb::checks {

namespace {

std::string Number(double v, UnitSystem units) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", units == UnitSystem::Imperial ? 2 : 1, v);
    return buf;
}

std::string Limits(const RuleResult& r, UnitSystem units) {
    if (r.rule == "guard_opening" && r.max) return "< " + Number(*r.max, units);
    if (r.rule == "identical_treads") return "none differ";
    if (r.min && r.max) return Number(*r.min, units) + " .. " + Number(*r.max, units);
    if (r.min) return ">= " + Number(*r.min, units);
    if (r.max) return "<= " + Number(*r.max, units);
    return "";
}

std::string Pad(const std::string& s, std::size_t width) {
    // Width by characters, not bytes: clauses may carry umlauts.
    std::size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    return chars >= width ? s + " " : s + std::string(width - chars, ' ');
}

// Rounded so the output does not carry the kernel's last digits: 0.001 mm or 0.0001 in.
double Rounded(double v, UnitSystem units) {
    const double step = units == UnitSystem::Imperial ? 1e4 : 1e3;
    const double r = std::round(v * step) / step;
    return r == 0 ? 0 : r;
}

} // namespace

std::string FormatTable(const CheckResult& result) {
    std::ostringstream out;
    const UnitSystem u = result.units;
    const std::string unit = UnitLabel(u);
    for (const auto& s : result.staircases) {
        out << "staircase " << s.id << ", " << s.code << " (" << s.title << "): " << (s.pass ? "PASS" : "FAIL") << '\n';
        out << "  " << Pad("rule", 17) << Pad("clause", 24) << Pad("value", 10) << Pad("limits", 18) << Pad("unit", 5)
            << Pad("result", 7) << "where measured\n";
        for (const auto& r : s.rules) {
            const bool noRailing = r.where == "no railing";
            const bool count = r.rule == "identical_treads";
            out << "  " << Pad(r.rule, 17) << Pad(r.clause, 24)
                << Pad(noRailing ? "-" : count ? std::to_string(static_cast<int>(r.value)) : Number(r.value, u), 10)
                << Pad(Limits(r, u), 18) << Pad(count ? "" : unit, 5) << Pad(r.pass ? "pass" : "FAIL", 7) << r.Note()
                << '\n';
        }
        out << '\n';
    }
    return out.str();
}

nlohmann::ordered_json ToJson(const CheckResult& result) {
    using oj = nlohmann::ordered_json;
    const UnitSystem u = result.units;
    oj staircases = oj::array();
    for (const auto& s : result.staircases) {
        oj rules = oj::array();
        for (const auto& r : s.rules) {
            oj rule;
            rule["rule"] = r.rule;
            rule["clause"] = r.clause;
            rule["value"] = Rounded(r.value, u);
            rule["min"] = r.min ? oj(Rounded(*r.min, u)) : oj(nullptr);
            rule["max"] = r.max ? oj(Rounded(*r.max, u)) : oj(nullptr);
            rule["unit"] = UnitLabel(u);
            rule["pass"] = r.pass;
            rule["note"] = r.Note();
            rules.push_back(std::move(rule));
        }
        oj entry;
        entry["id"] = s.id;
        entry["code"] = s.code;
        entry["pass"] = s.pass;
        entry["rules"] = std::move(rules);
        staircases.push_back(std::move(entry));
    }
    oj out;
    out["staircases"] = std::move(staircases);
    return out;
}

std::string FormatSuggestions(const CheckResult& result) {
    std::ostringstream out;
    const UnitSystem u = result.units;
    const std::string unit = UnitLabel(u);
    if (result.suggestions.empty()) {
        out << "no shipped tread of this diameter satisfies the code for this level difference\n";
        return out.str();
    }
    out << "designs that satisfy the code, best comfort first (lengths in " << unit << ")\n";
    out << "  " << Pad("steps", 7) << Pad("step angle", 12) << Pad("rise", 9) << Pad("going", 9) << Pad("2R + G", 9)
        << "tread\n";
    for (const auto& s : result.suggestions) {
        char angle[32];
        std::snprintf(angle, sizeof angle, "%.2f", s.stepAngle);
        out << "  " << Pad(std::to_string(s.steps), 7) << Pad(angle, 12) << Pad(Number(s.rise, u), 9)
            << Pad(Number(s.going, u), 9) << Pad(Number(s.stepRule, u), 9) << s.tread << " (" << s.database << ")\n";
    }
    return out.str();
}

nlohmann::ordered_json SuggestionsJson(const CheckResult& result) {
    using oj = nlohmann::ordered_json;
    const UnitSystem u = result.units;
    oj list = oj::array();
    for (const auto& s : result.suggestions) {
        oj e;
        e["database"] = s.database;
        e["tread"] = s.tread;
        e["steps"] = s.steps;
        e["step_angle"] = std::round(s.stepAngle * 100) / 100;
        e["rise"] = Rounded(s.rise, u);
        e["going"] = Rounded(s.going, u);
        e["step_rule"] = Rounded(s.stepRule, u);
        e["unit"] = UnitLabel(u);
        list.push_back(std::move(e));
    }
    oj out;
    out["suggestions"] = std::move(list);
    return out;
}

} // namespace wb::checks
