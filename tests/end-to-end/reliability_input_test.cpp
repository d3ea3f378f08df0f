// Bad input from files and the command line is refused before anything is built, in one line, and no
// refused value is remembered.
#include "reliability_fixture.h"

#include "workbench/catalogs/Catalogs.h"

#include <regex>
#include <sstream>

namespace helko::e2e {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped catalogues with one step database file rewritten.
std::string DataWithStepAngle(const Workspace& ws, const std::string& label, const std::string& replacement) {
    const fs::path data = ws.dir / ("data-" + label);
    fs::copy(wb::Catalogs::DefaultDataDir(), data, fs::copy_options::recursive);
    const fs::path steps = data / "steps" / "checker_plate_mm.json";
    std::ifstream in(steps);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The first step's angle parameter, as written in the shipped file.
    const std::regex firstAngle(R"re(\{"name": "a", "value": "[^"]*"\})re");
    std::ofstream(steps, std::ios::trunc) << std::regex_replace(text, firstAngle, replacement,
                                                                std::regex_constants::format_first_only);
    return data.string();
}

TEST_F(Reliability, AStepDatabaseWithAnUnusableAngleIsRefusedBeforeAnythingIsBuilt) {
    const struct {
        const char* label;
        std::string param;
    } cases[] = {
        {"text", R"({"name": "a", "value": "steep"})"},
        {"missing", R"({"name": "b", "value": "1"})"},
        {"overflow", R"({"name": "a", "value": "1e400"})"},
        {"a full turn", R"({"name": "a", "value": "360"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto data = DataWithStepAngle(ws, c.label, c.param);
        const auto doc = ws.Path(std::string(c.label) + ".helko");
        ASSERT_EQ(Run({"new", doc}).code, 0);
        const auto before = Bytes(doc);
        const auto r = Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000"}, {"HELKO_DATA_DIR=" + data});
        EXPECT_NE(r.code, 0);
        EXPECT_LT(r.code, 128) << "ends cleanly, no crash: " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("checker_plate_mm.json"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("step angle"), std::string::npos) << r.err;
        EXPECT_TRUE(Bytes(doc) == before);
    }
}

struct AbsurdCase {
    const char* label;
    std::string set;     // --set NAME=VALUE
    std::string named;   // the control the refusal names
    std::string range;   // the range it shows
};

TEST_F(Reliability, AbsurdValuesAreRefusedWithTheirRangeAndNeverRemembered) {
    const auto doc = ws.Path("a.helko");
    Create(doc, {"--set", "chkGenRailing=1", "--set", "txtRailingHeight=1100"});
    const std::vector<AbsurdCase> cases = {
        {"railing height beyond the model", "txtRailingHeight=1e300", "txtRailingHeight", "1000000"},
        {"railing height of a tower", "txtRailingHeight=5000", "txtRailingHeight", "3000"},
        {"negative plate length", "FrmRailing.txtPlateLength=-5", "txtPlateLength", "greater than 0"},
        {"offset beyond the model", "FrmRailing.txtUpperPointOffset=-1e300", "txtUpperPointOffset", "1000000"},
        {"tube extension beyond the model", "txtConstTubeExt=1e154", "txtConstTubeExt", "1000000"},
        {"posts every negative number of steps", "txtPostsNumSteps=-3", "txtPostsNumSteps", "below the minimum 0"},
        {"first post at a negative step", "txtPostsNumStepsFirst=-1", "txtPostsNumStepsFirst", "below the minimum 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto before = Bytes(doc);
        const auto r = Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1",
                            "--set", c.set});
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.range), std::string::npos) << r.err;
        EXPECT_TRUE(Bytes(doc) == before) << "nothing generated";
    }
    // The next staircase starts from the last value that was accepted.
    Create(doc, {"--set", "chkGenRailing=1"});
    const auto d = Dump(doc);
    EXPECT_EQ(d["macros"].back()["params"].value("55", ""), "1100");
}

TEST_F(Reliability, AHugeTypedValueIsEchoedCutToReadableLines) {
    const auto doc = ws.Path("huge.helko");
    ASSERT_EQ(Run({"new", doc}).code, 0);
    const std::string huge(100000, '7');  // an argument may hold 128 KiB
    const struct {
        const char* label;
        std::vector<std::string> args;
        const char* length;  // as the refusal gives it
    } cases[] = {
        {"point", {"--lower", huge, "--upper", "0,0,3000"}, "(100000 characters)"},
        {"control name", {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "txt" + huge + "=1"}, "(100003 characters)"},
        {"list entry", {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "cboStepName=" + huge}, "(100000 characters)"},
        // A text field takes at most 32 767 characters, as it does from the keyboard; the dialog then says why it
        // refuses, and helko that nothing was generated.
        {"number", {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "txtStepNumber=" + huge.substr(1) + "x"},
         "(32767 characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args{"create", doc};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Run(args);
        EXPECT_NE(r.code, 0);
        EXPECT_LT(r.code, 128);
        EXPECT_NE(r.err.find(c.length), std::string::npos) << r.err.substr(0, 300);
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 200u) << line.substr(0, 300);
    }
}

TEST_F(Reliability, PointsBeyondTheModelAreRefusedBeforeAnythingIsBuilt) {
    const auto doc = ws.Path("far.helko");
    ASSERT_EQ(Run({"new", doc}).code, 0);
    const auto before = Bytes(doc);
    for (const auto& [lower, upper] : std::vector<std::pair<std::string, std::string>>{
             {"1e200,0,0", "1e200,0,3000"}, {"1e154,0,0", "1e154,0,3000"}, {"0,0,0", "0,0,1e300"}}) {
        SCOPED_TRACE(lower + " " + upper);
        const auto r = Run({"create", doc, "--lower", lower, "--upper", upper});
        EXPECT_NE(r.code, 0);
        EXPECT_LT(r.code, 128);
        EXPECT_NE(r.err.find("outside the model's range"), std::string::npos) << r.err;
        EXPECT_TRUE(Bytes(doc) == before);
    }
}

TEST_F(Reliability, LastUsedValuesStayWithTheirUnitSystem) {
    const auto metric = ws.Path("m.helko"), imperial = ws.Path("i.helko");
    Create(metric, {"--set", "chkGenRailing=1", "--set", "txtRailingHeight=1100"});
    ASSERT_EQ(Run({"new", imperial, "--units", "imperial"}).code, 0);
    const auto i1 = Run({"create", imperial, "--lower", "0,0,0", "--upper", "0,0,120", "--set", "chkGenRailing=1",
                         "--set", "txtRailingHeight=40"});
    ASSERT_EQ(i1.code, 0) << i1.err;
    Create(metric);  // failed before: the imperial weld thickness was taken for millimetres
    const auto i2 = Run({"create", imperial, "--lower", "0,0,0", "--upper", "0,0,120"});
    ASSERT_EQ(i2.code, 0) << i2.err;
    EXPECT_EQ(Dump(metric)["macros"].back()["params"].value("55", ""), "1100");
    EXPECT_EQ(Dump(imperial)["macros"].back()["params"].value("55", ""), "40");
}

TEST_F(Reliability, CreateRefusesWhenTheCataloguesCannotSupplyAStaircase) {
    const fs::path data = ws.dir / "data-no-tubes";
    fs::copy(wb::Catalogs::DefaultDataDir(), data, fs::copy_options::recursive);
    auto profiles = nlohmann::json::parse(Bytes((data / "profiles.json").string()));
    auto& list = profiles["profiles"];
    list.erase(std::remove_if(list.begin(), list.end(), [](const nlohmann::json& p) { return p["kind"] == 36; }), list.end());
    std::ofstream(data / "profiles.json", std::ios::trunc) << profiles.dump();

    const auto doc = ws.Path("no-tubes.helko");
    const auto r = Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000"}, {"HELKO_DATA_DIR=" + data.string()});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("profiles.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("circular hollow section"), std::string::npos) << r.err;
    if (fs::exists(doc)) { EXPECT_TRUE(Dump(doc)["macros"].empty()); }
}

} // namespace
} // namespace helko::e2e
