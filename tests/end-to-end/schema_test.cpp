// The stored parameters' and the element kinds' tables against what railed staircases really store and make, and
// the source tree searched for parameter numbers and kind codes written out anywhere but in those tables.
#include "HelkoProcess.h"
#include "component/host/ElementFields.h"
#include "component/host/StoredParameters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace helko::e2e {
namespace {

using json = nlohmann::json;
namespace params = host::params;
namespace rec = host::records;

// A railed staircase with middle rails, regenerated with welds, dumped: all made by running helko.
json RailedStaircase(const Workspace& ws, const std::string& units) {
    const auto doc = ws.Path(units + ".helko");
    // Settings of its own: another test's last-used values (a left-hand stair, say) are not this one's defaults.
    const std::vector<std::string> env = {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()};
    auto r = RunHelko({"new", doc, "--units", units}, {}, env);
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunHelko({"create", doc, "--lower", "0,0,0", "--upper", units == "metric" ? "0,0,3000" : "0,0,120", "--set",
                  "chkGenRailing=1", "--set", "chkMiddleRail=1"},
                  {}, env);
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunHelko({"update", doc, "--all", "--mode", "1"}, {}, env);
    EXPECT_EQ(r.code, 0) << r.err;
    r = RunHelko({"dump", doc}, {}, env);
    EXPECT_EQ(r.code, 0) << r.err;
    return json::parse(r.out);
}

class Schema : public testing::TestWithParam<std::string> {};

TEST_P(Schema, ARailedStaircaseStoresEveryParameterAndMakesEveryKindOfTheTables) {
    Workspace ws;
    const json dump = RailedStaircase(ws, GetParam());
    ASSERT_EQ(dump["macros"].size(), 1u);
    const json& stored = dump["macros"][0]["params"];

    // Every stored number is a row, every row is stored.
    std::set<int> storedNumbers;
    for (const auto& [number, text] : stored.items()) {
        const int id = std::stoi(number);
        storedNumbers.insert(id);
        EXPECT_NE(params::FindParameter(id), nullptr) << "parameter " << id << " is stored but not in the table";
    }
    for (const auto& p : params::kStoredParameters)
        EXPECT_TRUE(storedNumbers.count(p.id)) << p.member << " (" << p.id << ") is in the table but not stored";

    // What the person left alone is stored with the table's default of the document's unit system, converted by
    // nothing. Left out for a reason: values the dialog works out (level difference, diameter, step radius and
    // angle, angles and counts of the step distribution, the rise, the lowest rail), names it fills from the
    // catalogues and lists (profiles, families, materials, step database and step, weld types, bolts), the
    // switches the command sets, and the bolt settings' text the model server writes.
    const bool metric = GetParam() == "metric";
    const std::set<int> worked = {params::kInfLevelDiff,  params::kInfStrCaseDiam, params::kInfStepRadius,
                                  params::kInfStepAngle,  params::kStepNumber,     params::kBaseAngleFirstStep,
                                  params::kInfStepsLevelDiff, params::kStepsAngleDiff, params::kBaseAngleLastStep,
                                  params::kNumOfCoils,    params::kSumTotRotAng,   params::kRailLowDist,
                                  params::kGenRailing,    params::kMiddleRail,     params::kConnRailingBoltParam,
                                  params::kConnRailingBoltsGrade, params::kConnRailingBoltsDiam,
                                  params::kConnHolesDiam};
    int compared = 0;
    for (const auto& p : params::kStoredParameters) {
        if (worked.count(p.id) || p.unit == params::UnitKind::Text) continue;
        const auto& d = params::DefaultFor(p, metric);
        // Stored as written: a JSON value, or the bare text of a list.
        const std::string raw = stored[std::to_string(p.id)].get<std::string>();
        const json value = json::accept(raw) ? json::parse(raw) : json(raw);
        SCOPED_TRACE(std::string(p.member) + " in " + GetParam());
        if (d.kind == params::Default::Kind::Text) {
            EXPECT_EQ(value, std::string(d.text));
        } else {
            const double n = value.is_number() ? value.get<double>() : std::stod(value.get<std::string>());
            EXPECT_NEAR(n, d.number, 1e-9);
        }
        ++compared;
    }
    EXPECT_GT(compared, 30);

    // Every element's kind is a row made by its operation, and a railed staircase with welds makes every row.
    std::set<int> made;
    for (const auto& e : dump["elements"]) {
        const std::string op = e["op"];
        const auto at = rec::FieldIndex(op, "kind");
        if (!at) continue;  // an operation that carries no kind
        const int code = e["args"][*at].get<int>();
        EXPECT_NE(rec::FindKind(op, code), nullptr) << op << " with kind " << code << " is not in the kinds table";
        made.insert(code);
    }
    for (const auto& k : rec::kKinds) EXPECT_TRUE(made.count(k.kind)) << k.title << " (" << k.kind << ") was not made";
}

INSTANTIATE_TEST_SUITE_P(Units, Schema, testing::Values("metric", "imperial"));

// -- The tree searched for numbers and codes written out --

struct Finding {
    std::string where, text;
};

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int LineOf(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Every word a row is known by: member, control, words for a person, name for other programs.
bool NamesRow(int id, const std::string& word) {
    const auto* p = params::FindParameter(id);
    if (!p) return false;
    const std::string railing = "FrmRailing.";
    const std::string bare = word.rfind(railing, 0) == 0 ? word.substr(railing.size()) : word;
    return bare == p->member || bare == p->control || word == p->title || word == p->name;
}

// The top-level arguments of the call whose opening parenthesis is at `open`.
std::vector<std::string> Arguments(const std::string& text, std::size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') {
            if (depth++ > 0) args.back() += c;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) return args;
            args.back() += c;
        } else if (c == ',' && depth == 1) {
            args.emplace_back();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            args.back() += c;
        }
    }
    return {};
}

std::vector<Finding> Search(const std::filesystem::path& file, const std::string& text) {
    std::vector<Finding> found;
    const auto add = [&](std::size_t at, const std::string& what) {
        found.push_back({file.string() + ":" + std::to_string(LineOf(text, at)), what});
    };
    static const std::regex row(R"re(\{\s*(\d{1,3})\s*,\s*(?:"([^"]*)"|&\w+::(\w+)))re");
    static const std::regex lookup(R"re(\b(GetStoredParam|StoredParam|Stored|Param)\([^();]*,\s*\d+\s*\))re");
    static const std::regex index(R"re(\b(params|numbers|stored)\s*(\.find\(|\[)\s*"?\d+"?\s*[\])])re");
    static const std::regex constant(R"re(\b(k\w+)\s*=\s*-?\d+\b)re");
    static const std::regex compared(R"re((->|\.)kind\s*(==|!=)\s*-?\d+|\bkind\s*(<=|>=|<|>)\s*-?\d+)re");
    static const std::regex kindSwitch(R"re(^switch\s*\([^)]*kind\)\s*\{[^}]*?case\s+-?\d+\s*:)re");
    static const std::regex call(R"re(\b(CreateMember|CreateHelixMember|CreatePlate|CreateUserObject|CreateBolts|)re"
                                 R"re(CreateWeld|CreateLineWeld|CreatePosts|CreateRailSegments|Init)\s*\()re");
    static const std::regex number(R"re(-?\d+)re");
    static const std::set<std::string> names = [] {
        // The tables' own names, and those the old constants went by.
        std::set<std::string> n = {"kLevelDifference", "kDiameter", "kRotation", "kRise", "kTube", "kSteps",
                                   "kLeft", "kRailing", "kStepNumber"};
        for (const auto& p : params::kStoredParameters) n.insert("k" + std::string(p.member.substr(2)));
        for (const char* k : {"kCentralTube", "kHandrail", "kBasePlate", "kTubePlateWeld", "kStep", "kPost",
                              "kLowerRail", "kMiddleRail", "kConnectionPlate", "kPlatePostWeld", "kPostHandrailWeld",
                              "kPostLowerRailWeld", "kPostMiddleRailWeld", "kRailingBolts"})
            n.insert(k);
        return n;
    }();

    // Line by line for what fits on a line: a table row of its own (a stored number beside one of its row's names),
    // a stored value looked up by its number, a constant of its own for a number or code the tables name, an
    // element's kind compared with a code.
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        const auto each = [&](const std::regex& re, const std::function<void(const std::smatch&)>& use) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it)
                use(*it);
        };
        if (line.find('{') != std::string::npos)
            each(row, [&](const std::smatch& m) {
                if (NamesRow(std::stoi(m[1]), m[2].matched ? m[2].str() : m[3].str())) add(lineStart, m.str());
            });
        if (line.find('(') != std::string::npos || line.find('[') != std::string::npos) {
            each(lookup, [&](const std::smatch& m) { add(lineStart, m.str()); });
            each(index, [&](const std::smatch& m) { add(lineStart, m.str()); });
        }
        if (line.find('=') != std::string::npos)
            each(constant, [&](const std::smatch& m) {
                if (names.count(m[1])) add(lineStart, m.str());
            });
        if (line.find("kind") != std::string::npos)
            each(compared, [&](const std::smatch& m) { add(lineStart, m.str()); });
        lineStart = lineEnd + 1;
    }
    // An element's kinds told apart by codes in a switch.
    for (std::size_t at = text.find("switch"); at != std::string::npos; at = text.find("switch", at + 1)) {
        const std::string part = text.substr(at, 600);
        if (std::smatch m; std::regex_search(part, m, kindSwitch)) add(at, part.substr(0, 40));
    }
    // An element made with its kind written as a number: the last argument of every creating call.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const auto at = static_cast<std::size_t>(m.position());
        const auto args = Arguments(text, at + static_cast<std::size_t>(m.length()) - 1);
        if (args.empty() || (m[1] == "Init" && args.size() != 7)) continue;
        if (std::regex_match(args.back(), number)) add(at, m[1].str() + "(..., " + args.back() + ")");
    }
    return found;
}

TEST(Schema, NoParameterNumberOrKindCodeIsWrittenOutsideTheTables) {
    const std::filesystem::path root = HELKO_SOURCE_DIR;
    const std::set<std::filesystem::path> tables = {root / "component/host/StoredParameters.h",
                                                    root / "component/host/ElementFields.h"};
    std::vector<Finding> found;
    int files = 0;
    for (const char* room : {"component", "workbench"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / room)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || tables.count(entry.path())) continue;
            ++files;
            for (auto& f : Search(entry.path().lexically_relative(root), Slurp(entry.path()))) found.push_back(f);
        }
    EXPECT_GT(files, 100);
    for (const auto& f : found) ADD_FAILURE() << f.where << ": " << f.text;
}

// The search finds what it is for, and leaves alone numbers that only look alike.
TEST(Schema, TheSearchTellsOldLiteralsFromInnocentNumbers) {
    const struct {
        const char* label;
        const char* code;
        bool flagged;
    } cases[] = {
        {"old table row", R"({55, "railing height", "txtRailingHeight", K::Number})", true},
        {"old member row", "{18, &ClHelko::ctStepNumber, 0.0, Unit::None},", true},
        {"stored value by number", "GetStoredParam(h.lObjId, 37);", true},
        {"own constant", "constexpr int kStepNumber = 18, kRise = 20;", true},
        {"kind compared", "if (m && m->kind == 1) {", true},
        {"kind range", "return kind <= -7 && kind >= -11;", true},
        {"kind switch", "switch (r.kind) {\n case 1: return \"tube\";", true},
        {"creating call", "Server().CreateWeld(post, seg, 0, th, owner, 0,\n -8);", true},
        {"bolt selector", "Init(nullptr, nullptr, text, server, owner, 0, -11);", true},
        {"named kind", "Server().CreateWeld(post, seg, 0, th, owner, 0, host::records::kPostLowerRailWeld);", false},
        {"profile kind", "return kind == 36;", false},
        {"a number row", "{18, \"eighteen\"}", false},
        {"defaults server", "Init(\"StrHelko#StrHelko\", 1, server);", false},
        {"id list kind", "Use(iD).Load(lObjId, 11)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(!Search("case.cpp", c.code).empty(), c.flagged) << c.code;
    }
}

} // namespace
} // namespace helko::e2e
