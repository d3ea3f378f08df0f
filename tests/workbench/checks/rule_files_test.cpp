// Rule files: the shipped ones load with their classes and marks; a malformed one is refused naming file and entry.
#include "MadeStaircases.h"

#include "workbench/checks/Check.h"
#include "workbench/checks/RuleSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace wb::checks;

// With no codes asked for, every set in the default folder comes back. The comparison is
// order-sensitive, and din18065-residential before din18065-other shows the sets are not sorted by
// name.
TEST(RuleFiles, ShippedCodesLoadWithTheirClasses) {
    std::vector<std::string> names;
    for (const auto& set : SelectRuleSets(DefaultCodesDir(), {})) names.push_back(set.name);
    const std::vector<std::string> expected{"bs5395-2-a", "bs5395-2-b", "bs5395-2-c", "bs5395-2-d", "bs5395-2-e",
                                            "comfort",    "din18065-residential", "din18065-other", "ibc", "irc"};
    EXPECT_EQ(names, expected);

    // A file's name stands for all its classes; a class is named after its file.
    EXPECT_EQ(SelectRuleSets(DefaultCodesDir(), {"din18065"}).size(), 2u);
    // A class asked for by its full name yields exactly that one set.
    const auto c = SelectRuleSets(DefaultCodesDir(), {"bs5395-2-c"});
    ASSERT_EQ(c.size(), 1u);
    // The class's own rules replace the common ones; the common ones stay.
    ASSERT_NE(c[0].Find(RuleId::ClearWidth), nullptr);
    EXPECT_TRUE(c[0].Find(RuleId::ClearWidth)->unconfirmed);
    EXPECT_NE(c[0].Find(RuleId::Headroom), nullptr);

    // The IBC set is in inches, so its walking-line offset 12 and sphere 4 are inch values.
    const auto ibc = SelectRuleSets(DefaultCodesDir(), {"ibc"});
    ASSERT_EQ(ibc.size(), 1u);
    EXPECT_EQ(ibc[0].unit, LengthUnit::Inch);
    EXPECT_FALSE(ibc[0].walkline.middle);
    EXPECT_EQ(ibc[0].walkline.fromNarrowEdge, 12);
    ASSERT_NE(ibc[0].Find(RuleId::GuardOpening), nullptr);
    EXPECT_EQ(ibc[0].Find(RuleId::GuardOpening)->sphere, 4);
}

// Each name must throw UnknownCodeError: no such file, a suffix that is no class, a path climbing
// out of the folder, a different case, and a trailing dash.
TEST(RuleFiles, UnknownCodesAreRefusedWithoutReadingOutsideTheFolder) {
    for (const std::string name : {"nosuch", "ibc-x", "../codes/ibc", "IBC", "din18065-"}) {
        EXPECT_THROW(SelectRuleSets(DefaultCodesDir(), {name}), UnknownCodeError) << name;
    }
}

// Writes one file into a fresh scratch folder and returns that folder, so each case reads only its
// own file.
std::string WriteCodes(const std::string& file, const std::string& text) {
    const std::string dir = checks_fixture::ScratchFolder();
    std::ofstream(std::filesystem::path(dir) / file) << text;
    return dir;
}

TEST(RuleFiles, AMalformedFileIsRefusedNamingFileAndEntry) {
    // A valid header for every case, so each case breaks exactly one thing and the reported fault
    // is that one; entries are counted from 1 in the messages.
    const std::string head = R"({"title": "t", "unit": "mm", "going": "arc", "walkline": {"from": "middle", "clause": "w"},)";
    struct Case {
        const char* label;
        std::string text;
        std::string fault;  // what the message must say besides the file's name
    };
    const std::vector<Case> cases{
        {"not JSON", "{\"title\": ", "not valid JSON"},
        {"unknown rule", head + R"("rules": [{"rule": "rise", "clause": "1", "max": 1}, {"rule": "slope", "clause": "2", "max": 1}]})",
         "rules entry 2 (slope): unknown rule 'slope'"},
        {"no clause", head + R"("rules": [{"rule": "rise", "max": 200}]})", "rules entry 1 (rise): missing 'clause'"},
        {"limit as text", head + R"("rules": [{"rule": "rise", "clause": "1", "max": "200"}]})",
         "rules entry 1 (rise): 'max' must be a number"},
        {"min above max", head + R"("rules": [{"rule": "rise", "clause": "1", "min": 210, "max": 200}]})",
         "'min' is greater than 'max'"},
        {"no limit", head + R"("rules": [{"rule": "headroom", "clause": "1"}]})", "rules entry 1 (headroom): needs 'min' or 'max'"},
        {"guard without sphere", head + R"("rules": [{"rule": "guard_opening", "clause": "1", "max": 100}]})",
         "rules entry 1 (guard_opening): needs a 'sphere'"},
        {"rule twice", head + R"("rules": [{"rule": "rise", "clause": "1", "max": 1}, {"rule": "rise", "clause": "1", "max": 2}]})",
         "rules entry 2: rule 'rise' given twice"},
        {"misspelt field", head + R"("rules": [{"rule": "rise", "clause": "1", "maximum": 200}]})",
         "unknown field 'maximum'"},
        {"bad unit", R"({"title": "t", "unit": "cm", "going": "arc", "walkline": {"from": "middle", "clause": "w"}, "rules": []})",
         "'unit' must be \"mm\" or \"in\""},
        {"bad class", head + R"("rules": [], "classes": [{"name": "a", "title": "A", "rules": [{"rule": "rise", "clause": "1"}]}]})",
         "classes entry 1 (a) rules entry 1 (rise): needs 'min' or 'max'"},
    };
    // Any exception other than RuleFileError escapes the try and fails the test; accepting the
    // file is reported through ADD_FAILURE.
    for (const auto& c : cases) {
        const std::string dir = WriteCodes("house.json", c.text);
        try {
            // "house" is asked for by the file name without its .json ending.
            SelectRuleSets(dir, {"house"});
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const RuleFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("house.json"), std::string::npos) << c.label << ": " << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << c.label << ": " << what;
        }
    }
}

// The empty document holds no staircase, so every case must end in CannotRun with exactly one
// error, not in an exception.
TEST(RuleFiles, ACheckThatCannotRunSaysWhy) {
    const std::string doc = checks_fixture::EmptyDocument("metric");
    struct Case {
        const char* label;
        CheckOptions options;
        std::string fault;
    };
    // Valid JSON, but an array where an object is expected.
    const std::string bad = WriteCodes("house.json", "[1, 2]");
    const std::vector<Case> cases{
        {"unknown code", {.document = doc, .codes = {"nosuch"}}, "unknown code 'nosuch'"},
        {"malformed rule file", {.document = doc, .codes = {"house"}, .codesDir = bad}, "house.json"},
        {"no staircase", {.document = doc, .codes = {"comfort"}}, "no staircase in"},
        {"no such staircase", {.document = doc, .object = 7, .codes = {"comfort"}}, "no macro object 7"},
        {"suggest without object", {.document = doc, .codes = {"comfort"}, .suggest = true}, "one staircase"},
        {"suggest with two codes", {.document = doc, .object = 1, .codes = {"din18065"}, .suggest = true},
         "din18065-residential, din18065-other"},
    };
    for (const auto& c : cases) {
        // Each case fails as a returned status; "din18065" expands to two classes, and suggest,
        // which needs one code, lists both in its message.
        const CheckResult r = RunCheck(c.options);
        EXPECT_EQ(r.status, CheckStatus::CannotRun) << c.label;
        ASSERT_EQ(r.errors.size(), 1u) << c.label;
        EXPECT_NE(r.errors[0].find(c.fault), std::string::npos) << c.label << ": " << r.errors[0];
        EXPECT_TRUE(r.staircases.empty()) << c.label;
    }
}

} // namespace
