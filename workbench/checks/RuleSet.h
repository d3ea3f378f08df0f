// Rule sets of the building codes, read from data/codes/<name>.json: one set per file, or one per class of a file.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wb::checks {

enum class RuleId {
    Rise,
    GoingWalkline,
    GoingInner,
    GoingOuter,
    StepRule,
    ClearWidth,
    WalklineRadius,
    Headroom,
    RailingHeight,
    GuardOpening,
    IdenticalTreads,
};

// "rise", "going_walkline", ... as the rule files and the JSON output spell them.
std::string_view RuleName(RuleId id);
std::optional<RuleId> ParseRuleName(std::string_view name);

// The unit a rule file's lengths are written in: the unit the code publishes them in.
enum class LengthUnit { Millimetre, Inch };
inline double MillimetresPer(LengthUnit u) { return u == LengthUnit::Inch ? 25.4 : 1.0; }

enum class GoingMeasure { Arc, Chord };

// Where the code puts the walking line: the middle of the clear width, or a distance from its narrow edge.
struct WalklinePosition {
    bool middle = true;
    double fromNarrowEdge = 0;  // in the rule set's unit, when not middle
    std::string clause;
};

// One rule; lengths in the rule set's unit. A rule without limits (identical_treads) passes when nothing differs.
struct Rule {
    RuleId id = RuleId::Rise;
    std::string clause;
    std::optional<double> min, max;
    std::optional<double> sphere;          // guard_opening: the sphere that must not pass
    std::optional<double> triangleSphere;  // guard_opening: the sphere for the triangle of tread, riser and rail
    double at = 0;                         // going_inner / going_outer: distance in from that edge
    bool required = true;                  // railing rules: whether a staircase without railing fails
    bool unconfirmed = false;              // the value could not be confirmed from the published text
    std::string note;
};

struct RuleSet {
    std::string name;   // "ibc", "din18065-residential", "bs5395-2-a"
    std::string title;
    LengthUnit unit = LengthUnit::Millimetre;
    WalklinePosition walkline;
    GoingMeasure going = GoingMeasure::Arc;
    std::vector<Rule> rules;
    std::filesystem::path file;

    const Rule* Find(RuleId id) const;
};

// A rule file that cannot be used; the text names the file and the entry.
class RuleFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A code name no rule file answers to.
class UnknownCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sets of one file: the file's own name, or "<file>-<class>" for each of its classes.
std::vector<RuleSet> LoadRuleFile(const std::filesystem::path& file);

// The folder the shipped rule files live in: the data folder's codes/.
std::filesystem::path DefaultCodesDir();

// Code names of the folder, as --code takes them, in name order.
std::vector<std::string> AvailableCodes(const std::filesystem::path& dir);

// The sets a code name stands for: a file's name gives all its classes, "<file>-<class>" that one class.
// Without names every file of the folder. An unknown name throws UnknownCodeError, a bad file RuleFileError.
std::vector<RuleSet> SelectRuleSets(const std::filesystem::path& dir, const std::vector<std::string>& names);

} // namespace wb::checks
