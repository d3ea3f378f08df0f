// helko check as a plain call: a document and code names in, the verdict of every rule per staircase and code out.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wb {
class Document;
}

namespace wb::checks {

struct CheckOptions {
    std::filesystem::path document{};        // opened for reading only, beside other readers and the window
    std::shared_ptr<Document> open{};        // or the caller's open document (the window's)
    std::optional<int> object{};             // one staircase; every staircase of the document without it
    std::vector<std::string> codes{};        // every shipped code without names
    bool suggest = false;                    // also list designs that would pass (needs one object and one code)
    std::filesystem::path codesDir{};        // the shipped rule files when empty
    std::shared_ptr<const Catalogs> catalogs{};  // the shipped catalogs when empty
};

// One rule's verdict; lengths in the document's unit.
struct RuleResult {
    std::string rule;       // "rise", "going_walkline", ...
    std::string clause;
    double value = 0;
    std::optional<double> min, max;
    bool pass = false;
    bool unconfirmed = false;  // the limit could not be confirmed from the published text
    std::string where;         // where and how it was measured, or "no railing"
    std::string Note() const;  // where, and "unconfirmed" when marked
};

struct StaircaseResult {
    int id = 0;
    std::string code;       // rule set name: "ibc", "din18065-residential"
    std::string title;
    bool pass = true;
    std::vector<RuleResult> rules;
};

// A design that would satisfy the code for the staircase's level difference and diameter.
struct Suggestion {
    std::string database;   // step database description
    std::string tread;      // step name
    int steps = 0;          // risers
    double stepAngle = 0;   // degrees between treads
    double rise = 0;        // document units
    double going = 0;       // on the code's walking line
    double stepRule = 0;    // 2R + G
};

enum class CheckStatus { Pass, Fail, CannotRun };

struct CheckResult {
    CheckStatus status = CheckStatus::Pass;
    UnitSystem units = UnitSystem::Metric;
    std::vector<StaircaseResult> staircases;  // one per staircase and code
    std::vector<Suggestion> suggestions;      // best comfort first
    std::vector<std::string> errors;          // why the check could not run (or not for every staircase)
};

CheckResult RunCheck(const CheckOptions& options);

// The unit label of the document's lengths: "mm" or "in".
const char* UnitLabel(UnitSystem units);

} // namespace wb::checks
