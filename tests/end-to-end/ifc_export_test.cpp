// helko export --format ifc end to end: files read back by an independent IFC reader (web-ifc under node) and
// checked against the document's dump and the solids of its elements.
#include "HelkoProcess.h"
#include "NodeReader.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/exchange/ifc/IfcParameterNames.h"
#include "workbench/solids/ModelSolids.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace helko::e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The apostrophe, backslash, double quotes and non-ASCII UTF-8 bytes must survive the IFC writer
// and the reader unchanged.
const std::string kOddFamily = "Rail's \\ \"posts\" \xE2\x80\x93 Gel\xC3\xA4nder";  // en dash, a umlaut

// The reader's view of a file: see tests/ifc/read_ifc.js.
json ReadIfc(const std::string& path) { return ReadWithNode("ifc", "read_ifc.js", "web-ifc", path); }

// A type the reader did not report counts as zero.
int Count(const json& ifc, const std::string& type) { return ifc["counts"].value(type, 0); }

// Tallies the reference solids by their kind string, for example "step" or "post".
std::map<std::string, int> KindCounts(const wb::geometry::ModelSolids& solids) {
    std::map<std::string, int> n;
    for (const auto& s : solids.solids) ++n[s.kind];
    return n;
}

// When Export is called with solids off, dump and solids stay empty and only ifc is filled.
struct Exported {
    json dump;
    wb::geometry::ModelSolids solids;
    json ifc;
};

// extraEnv is appended after the config folder, so a test that sets it before running helko
// changes the environment of every later run.
class IfcExport : public ::testing::Test {
protected:
    Workspace ws;
    std::vector<std::string> extraEnv;

    std::vector<std::string> Env() const {
        std::vector<std::string> env{"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return env;
    }
    Result Run(const std::vector<std::string>& args) { return RunHelko(args, {}, Env()); }

    void Create(const std::string& doc, const std::vector<std::string>& extra) {
        std::vector<std::string> args{"create", doc};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = Run(args);
        ASSERT_EQ(r.code, 0) << r.err;
    }

    // With an object id, the dump covers only that staircase, matching an export restricted the
    // same way.
    json Dump(const std::string& doc, std::optional<int> object = {}) {
        std::vector<std::string> args{"dump", doc};
        if (object) args.insert(args.end(), {"--object", std::to_string(*object)});
        const auto r = Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return json::parse(r.out);
    }

    // `solids`: also build the reference solids from the dump (the slow part), for ExpectSoundModel.
    Exported Export(const std::string& doc, const std::string& name, std::optional<int> object = {}, bool solids = true) {
        const std::string out = ws.Path(name);
        std::vector<std::string> args{"export", doc, "--format", "ifc", "--out", out};
        if (object) args.insert(args.end(), {"--object", std::to_string(*object)});
        const auto r = Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        // Any stderr output from export counts as a failure, because it reports an element the
        // export left out.
        EXPECT_EQ(r.err, "") << "nothing should be left out";
        Exported e;
        e.ifc = ReadIfc(out);
        if (!solids) return e;
        e.dump = Dump(doc, object);
        // The reference solids are built from the dump with the catalogues in the default data
        // directory.
        const auto catalogs = wb::Catalogs::Load(wb::Catalogs::DefaultDataDir());
        std::ostringstream messages;
        e.solids = wb::geometry::BuildModelSolids(e.dump, *catalogs, messages);
        return e;
    }
};

// The tree, the counts against the dump, a mesh per product whose box is the element's solid's, GlobalIds.
void ExpectSoundModel(const Exported& e, int staircases, double tolerance) {
    const json& ifc = e.ifc;
    const auto kinds = KindCounts(e.solids);
    // Kinds absent from the solids count as zero.
    const auto n = [&](const char* k) { return kinds.count(k) ? kinds.at(k) : 0; };
    const int bolts = n("bolts"), welds = n("weld");
    EXPECT_EQ(Count(ifc, "IFCPROJECT"), 1);
    EXPECT_EQ(Count(ifc, "IFCBUILDINGSTOREY"), 1);
    EXPECT_EQ(Count(ifc, "IFCSTAIR"), staircases);
    EXPECT_EQ(Count(ifc, "IFCSTAIRFLIGHT"), staircases);
    EXPECT_EQ(Count(ifc, "IFCCOLUMN"), n("tube"));
    EXPECT_EQ(Count(ifc, "IFCBUILDINGELEMENTPART"), n("step"));
    // Posts and all three rail kinds are exported as IFCMEMBER, so their counts are summed.
    EXPECT_EQ(Count(ifc, "IFCMEMBER"), n("post") + n("handrail") + n("lowerrail") + n("middlerail"));
    EXPECT_EQ(Count(ifc, "IFCPLATE"), n("baseplate") + n("connectionplate"));
    EXPECT_EQ(Count(ifc, "IFCMECHANICALFASTENER"), bolts);
    EXPECT_EQ(Count(ifc, "IFCFASTENER"), welds);
    // Connection relations must exist exactly when there is at least one bolt or weld.
    EXPECT_EQ(Count(ifc, "IFCRELCONNECTSWITHREALIZINGELEMENTS") > 0, bolts + welds > 0);
    // The known kinds must add up to every solid, so a new element kind fails here until the
    // mapping above covers it.
    EXPECT_EQ(static_cast<std::size_t>(n("step") + n("tube") + n("post") + n("handrail") + n("lowerrail") +
                                       n("middlerail") + n("baseplate") + n("connectionplate") + bolts + welds),
              e.solids.solids.size())
        << "an element kind the test does not know";

    // Millimetres, or inches converted from the metre, as the document is.
    const bool imperial = e.dump["units"] == "imperial";
    // Exactly one length unit must match the document's system: millimetre SI for metric, a
    // conversion-based inch for imperial.
    int lengthUnits = 0;
    for (const auto& u : ifc["units"]) {
        if (u["unitType"] != "LENGTHUNIT") continue;
        if (imperial && u["type"] == "IFCCONVERSIONBASEDUNIT") lengthUnits += u["name"] == "inch";
        if (!imperial && u["type"] == "IFCSIUNIT") lengthUnits += u["prefix"] == "MILLI" && u["name"] == "METRE";
    }
    EXPECT_EQ(lengthUnits, 1);

    // Every element's product has a mesh whose box is its solid's.
    std::map<int, json> byTag;
    // Products are keyed by their tag read as an integer element id; those without a
    // representation are left out.
    for (const auto& p : ifc["products"])
        if (p["tag"].is_string() && p["hasRepresentation"].get<bool>()) byTag[std::stoi(p["tag"].get<std::string>())] = p;
    for (const auto& s : e.solids.solids) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(byTag.count(s.id));
        const json& p = byTag[s.id];
        ASSERT_GT(p["triangles"].get<int>(), 0);
        Bnd_Box box;
        // The box is taken from the exact shape, without triangulation or shape tolerances, and
        // the mesh box must match it within the given tolerance.
        BRepBndLib::AddOptimal(s.shape, box, false, false);
        const gp_Pnt lo = box.CornerMin(), hi = box.CornerMax();
        const std::array<double, 3> want[2] = {{lo.X(), lo.Y(), lo.Z()}, {hi.X(), hi.Y(), hi.Z()}};
        for (int corner = 0; corner < 2; ++corner)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(p["bbox"][corner][a].get<double>(), want[corner][a], tolerance) << "corner " << corner << " axis " << a;
    }

    // GlobalIds: 22 characters of the IFC alphabet, the first 0 to 3, no two alike.
    const std::regex pattern("[0-3][0-9A-Za-z_$]{21}");
    // Besides the 22-character pattern checked below, each id is inserted into a set, so a repeat
    // shows up as a duplicate.
    std::set<std::string> seen;
    for (const auto& g : ifc["globalIds"]) {
        const std::string id = g.get<std::string>();
        EXPECT_TRUE(std::regex_match(id, pattern)) << id;
        EXPECT_TRUE(seen.insert(id).second) << "duplicate " << id;
    }
    // There must be more ids than element solids, because the project, the stair and the other
    // containers carry ids too.
    EXPECT_GT(seen.size(), e.solids.solids.size());
}

// Property sets are keyed by the product's GlobalId, then by set name.
json StairPsets(const json& ifc, const json& stairProduct) { return ifc["psets"][stairProduct["globalId"].get<std::string>()]; }

std::vector<json> Products(const json& ifc, const std::string& type) {
    std::vector<json> out;
    for (const auto& p : ifc["products"])
        if (p["type"] == type) out.push_back(p);
    return out;
}

// Unnamed products are skipped, and a later product with the same name overwrites an earlier one.
std::map<std::string, std::string> GlobalIdsByName(const json& ifc) {
    std::map<std::string, std::string> out;
    for (const auto& p : ifc["products"])
        if (p["name"].is_string()) out[p["name"].get<std::string>()] = p["globalId"].get<std::string>();
    return out;
}

TEST_F(IfcExport, RailedMetricStaircaseIsACompleteStairWithStableIds) {
    const auto doc = ws.Path("s.helko");
    Create(doc, {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1"});
    const Exported e = Export(doc, "a.ifc");
    // A tolerance of 1.0 is 1 mm in this metric document.
    ExpectSoundModel(e, 1, 1.0);
    const json& ifc = e.ifc;
    ASSERT_EQ(e.dump["macros"].size(), 1u);
    const json& macro = e.dump["macros"][0];

    const auto stairs = Products(ifc, "IFCSTAIR");
    ASSERT_EQ(stairs.size(), 1u);
    EXPECT_EQ(stairs[0]["predefinedType"], "SPIRAL_STAIR");
    EXPECT_EQ(Products(ifc, "IFCSTAIRFLIGHT")[0]["predefinedType"], "SPIRAL");
    const auto railings = Products(ifc, "IFCRAILING");
    ASSERT_EQ(railings.size(), 1u);
    // The railing counts as a guardrail because the default railing includes a lower rail.
    EXPECT_EQ(railings[0]["predefinedType"], "GUARDRAIL") << "the default railing has a lower rail";
    EXPECT_GT(Count(ifc, "IFCFASTENER"), 0);
    EXPECT_GT(Count(ifc, "IFCMECHANICALFASTENER"), 0);
    // Shapes a reader understands as what they are, not only as triangles: the helical handrail as a swept disk
    // along a polycurve, the tube as a swept disk, the base plate as an extrusion of its outline with its holes.
    EXPECT_GT(Count(ifc, "IFCSWEPTDISKSOLID"), 0);
    EXPECT_GT(Count(ifc, "IFCINDEXEDPOLYCURVE"), 0);
    EXPECT_GT(Count(ifc, "IFCEXTRUDEDAREASOLID"), 0);
    EXPECT_GT(Count(ifc, "IFCARBITRARYPROFILEDEFWITHVOIDS"), 0);
    for (const auto& b : Products(ifc, "IFCMECHANICALFASTENER")) {
        EXPECT_EQ(b["predefinedType"], "BOLT");
        EXPECT_GT(b["nominalDiameter"].get<double>(), 0);
        EXPECT_GT(b["nominalLength"].get<double>(), 0);
    }

    // The railing and the flight hang under the stair; every part is somewhere in the tree; welds join two parts.
    std::map<std::string, std::string> parentOf;
    for (const auto& a : ifc["aggregates"])
        for (const auto& p : a["parts"]) parentOf[p.get<std::string>()] = a["whole"].get<std::string>();
    const std::string stairId = stairs[0]["globalId"];
    EXPECT_EQ(parentOf[railings[0]["globalId"].get<std::string>()], stairId);
    // Every product except the stair and the spatial containers must appear as a part of some
    // aggregate.
    for (const auto& p : ifc["products"])
        if (p["type"] != "IFCSTAIR" && p["type"] != "IFCBUILDINGSTOREY" && p["type"] != "IFCSITE" &&
            p["type"] != "IFCBUILDING") {
            EXPECT_TRUE(parentOf.count(p["globalId"].get<std::string>())) << p["name"];
        }
    for (const auto& c : ifc["connections"]) {
        EXPECT_NE(c["relating"], c["related"]);
        // Each connection has exactly one realizing element, and the two parts it joins must
        // differ.
        EXPECT_EQ(c["realizing"].size(), 1u);
        EXPECT_TRUE(c["type"] == "WELD" || c["type"] == "BOLT") << c["type"];
    }
    for (const auto& p : ifc["products"])
        if (p["hasRepresentation"].get<bool>()) {
            // Every product with a shape must have a material entry under its GlobalId.
            EXPECT_TRUE(ifc["materials"].contains(p["globalId"].get<std::string>())) << p["name"];
        }

    // Property sets against the stored parameters and the steps built.
    const json psets = StairPsets(ifc, stairs[0]);
    const json& common = psets["Pset_StairCommon"];
    const json& stored = psets["Helko_StaircaseParameters"];
    // Parameter 18 gives the riser count and parameter 20 the riser height, both parsed from their
    // stored strings.
    EXPECT_EQ(common["NumberOfRiser"].get<double>(), std::stod(macro["params"]["18"].get<std::string>()));
    EXPECT_EQ(common["NumberOfTreads"].get<int>(), KindCounts(e.solids).at("step"));
    EXPECT_NEAR(common["RiserHeight"].get<double>(), std::stod(macro["params"]["20"].get<std::string>()), 1e-9);
    EXPECT_EQ(common["HandicapAccessible"], false);
    EXPECT_EQ(common["TreadLength"], common["TreadLengthAtOffset"]);
    // Parameter 21 is read in degrees and converted to radians; dividing each arc length by this
    // angle gives its radius. For example, at 0.3927 rad a tread length of 300 gives a radius of
    // 764, an inner length of 100 gives 254.6, and the offset must then be about 509.4.
    const double angle = std::stod(macro["params"]["21"].get<std::string>()) * M_PI / 180;
    const double inner = common["TreadLengthAtInnerSide"].get<double>() / angle;
    const double walking = common["TreadLength"].get<double>() / angle;
    EXPECT_NEAR(walking - inner, common["WalkingLineOffset"].get<double>(), 1e-6);
    // The walking line is the design check's: helko check under a code that puts it in the middle of the clear
    // width (from the tube to the railing's inner face) and measures the going along it reports the same figures.
    const auto check = Run({"check", doc, "--json", "--code", "din18065"});
    // Only exit code 2 fails here; with any other code the JSON verdict is still read.
    ASSERT_NE(check.code, 2) << check.err;
    const json verdict = json::parse(check.out);
    std::map<std::string, json> rules;
    for (const auto& r : verdict["staircases"][0]["rules"]) rules[r["rule"].get<std::string>()] = r;
    EXPECT_NEAR(common["TreadLength"].get<double>(), rules["going_walkline"]["value"].get<double>(), 1e-3);
    // The walking line offset must be half the clear width the check measured.
    EXPECT_NEAR(common["WalkingLineOffset"].get<double>(), rules["clear_width"]["value"].get<double>() / 2, 1e-3);
    EXPECT_DOUBLE_EQ(common["RequiredHeadroom"].get<double>(), rules["headroom"]["min"].get<double>());
    // Every stored value, exactly as stored.
    for (const auto& [id, value] : macro["params"].items())
        EXPECT_EQ(stored[wb::geometry::ifc::ParameterName(std::stoi(id))], value) << "parameter " << id;
    // Equal sizes rule out any extra entries in the parameter set.
    EXPECT_EQ(stored.size(), macro["params"].size());
    const json& flight = ifc["psets"][Products(ifc, "IFCSTAIRFLIGHT")[0]["globalId"].get<std::string>()]["Pset_StairFlightCommon"];
    // The flight's common set must repeat the stair's figures exactly.
    for (const char* name : {"NumberOfRiser", "NumberOfTreads", "RiserHeight", "TreadLength", "WalkingLineOffset"})
        EXPECT_EQ(flight[name], common[name]) << name;

    // Base quantities are the bill of materials' figures (its rows: id, kind, size, material, family, length,
    // area, mass, rounded to 0.1, 1 and 0.01).
    ASSERT_EQ(Run({"export", doc, "--format", "csv", "--out", ws.Path("bom.csv")}).code, 0);
    std::ifstream bom(ws.Path("bom.csv"));
    std::string row;
    std::getline(bom, row);
    int rows = 0;
    // The header was read above; rows are read until the first empty line or the end of the file.
    while (std::getline(bom, row) && !row.empty()) {
        std::vector<std::string> f;
        std::stringstream fields(row);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        // Short rows are padded to eight fields, so a missing length or area becomes an empty
        // string and its check is skipped.
        if (f.size() < 8) f.resize(8);
        SCOPED_TRACE(row);
        const json* product = nullptr;
        for (const auto& p : ifc["products"])
            if (p["tag"] == f[0] && p["hasRepresentation"].get<bool>()) product = &p;
        ASSERT_NE(product, nullptr);
        json quantities;
        for (const auto& [name, set] : ifc["psets"][(*product)["globalId"].get<std::string>()].items())
            if (name.find("BaseQuantities") != std::string::npos) quantities = set;
        ASSERT_TRUE(quantities.is_object());
        // Each tolerance is a bit over half the rounding step of its column: 0.006 for mass
        // rounded to 0.01, 0.06 for length rounded to 0.1, 0.6 for area rounded to 1.
        EXPECT_NEAR(quantities["NetWeight"].get<double>(), std::stod(f[7]), 0.006);
        if (!f[5].empty()) { EXPECT_NEAR(quantities["Length"].get<double>(), std::stod(f[5]), 0.06); }
        // Area is compared against GrossArea when that quantity exists, otherwise against Area.
        if (!f[6].empty()) { EXPECT_NEAR((quantities.contains("GrossArea") ? quantities["GrossArea"] : quantities["Area"]).get<double>(), std::stod(f[6]), 0.6); }
        ++rows;
    }
    // There must be one bill-of-materials row per element solid.
    EXPECT_EQ(static_cast<std::size_t>(rows), e.solids.solids.size());

    // A second export gives every product the same id.
    const Exported again = Export(doc, "b.ifc", std::nullopt, false);
    EXPECT_EQ(GlobalIdsByName(again.ifc), GlobalIdsByName(ifc));
    EXPECT_EQ(std::set<json>(again.ifc["globalIds"].begin(), again.ifc["globalIds"].end()),
              std::set<json>(ifc["globalIds"].begin(), ifc["globalIds"].end()));
}

TEST_F(IfcExport, ImperialStaircaseIsInInches) {
    const auto doc = ws.Path("i.helko");
    ASSERT_EQ(Run({"new", doc, "--units", "imperial"}).code, 0);
    // In this imperial document the upper point is 120 inches above the lower one, and the lower
    // rail is switched off.
    Create(doc, {"--lower", "0,0,0", "--upper", "0,0,120", "--set", "chkGenRailing=1", "--set", "chkLowerRail=0"});
    const Exported e = Export(doc, "i.ifc");
    // 0.04 inch is about 1.016 mm, close to the 1 mm used for the metric documents.
    ExpectSoundModel(e, 1, 0.04);
    const auto railings = Products(e.ifc, "IFCRAILING");
    ASSERT_EQ(railings.size(), 1u);
    EXPECT_EQ(railings[0]["predefinedType"], "HANDRAIL") << "posts and a handrail, no rail below it";
}

TEST_F(IfcExport, WithoutRailingOrWeldsThereIsNoRailingAndNoFastener) {
    const auto doc = ws.Path("plain.helko");
    Create(doc, {"--lower", "0,0,0", "--upper", "0,0,2800", "--welds", "off"});
    const Exported e = Export(doc, "plain.ifc");
    ExpectSoundModel(e, 1, 1.0);
    EXPECT_EQ(Count(e.ifc, "IFCRAILING"), 0);
    EXPECT_EQ(Count(e.ifc, "IFCFASTENER"), 0);
}

TEST_F(IfcExport, TwoStaircasesAndOneOfThemAlone) {
    const auto doc = ws.Path("two.helko");
    Create(doc, {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1"});
    Create(doc, {"--lower", "5000,0,0", "--upper", "5000,0,2600", "--set", "chkGenRailing=0"});  // not the last-used
    const Exported both = Export(doc, "both.ifc");
    ExpectSoundModel(both, 2, 1.0);
    // The second macro is the unrailed staircase created last.
    const int second = both.dump["macros"][1]["id"];
    // Exporting only the second staircase must leave out the railed one.
    const Exported one = Export(doc, "one.ifc", second);
    ExpectSoundModel(one, 1, 1.0);
    EXPECT_EQ(Count(one.ifc, "IFCRAILING"), 0) << "the railed staircase is not the one asked for";
    // The staircase exported alone keeps the ids it has in the whole document.
    const auto all = GlobalIdsByName(both.ifc);
    for (const auto& [name, id] : GlobalIdsByName(one.ifc))
        if (name != "Site" && name != "Building" && name != "Storey") { EXPECT_EQ(all.at(name), id) << name; }
}

TEST_F(IfcExport, OddFamilyNameReadsBackUnchanged) {
    // A private data folder: the shipped catalogues, with a family whose name needs escaping.
    const fs::path data = ws.dir / "data";
    fs::create_directories(data);
    // Every shipped data file except families.json is linked into the private folder;
    // families.json is written below with the extra family added.
    for (const auto& entry : fs::directory_iterator(HELKO_DATA_DIR))
        if (entry.path().filename() != "families.json") fs::create_symlink(entry.path(), data / entry.path().filename());
    json families = json::parse(std::ifstream(fs::path(HELKO_DATA_DIR) / "families.json"));
    families["families"].push_back({{"name", kOddFamily}, {"category", "Profile"}});
    std::ofstream(data / "families.json") << families.dump();
    // extraEnv is set before Create, so both creating and exporting read the private catalogues.
    extraEnv = {"HELKO_DATA_DIR=" + data.string()};

    const auto doc = ws.Path("odd.helko");
    Create(doc, {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1", "--set",
                 "cboPostsFamily=" + kOddFamily});
    const Exported e = Export(doc, "odd.ifc");
    // Posts are the IFCMEMBER products whose predefined type is POST.
    const auto posts = [&] {
        std::vector<json> out;
        for (const auto& p : Products(e.ifc, "IFCMEMBER"))
            if (p["predefinedType"] == "POST") out.push_back(p);
        return out;
    }();
    ASSERT_FALSE(posts.empty());
    for (const auto& p : posts)
        EXPECT_EQ(e.ifc["psets"][p["globalId"].get<std::string>()]["Helko_Element"]["Family"], kOddFamily);
    const json stored = StairPsets(e.ifc, Products(e.ifc, "IFCSTAIR")[0])["Helko_StaircaseParameters"];
    // The stored staircase parameters must carry the same name unchanged under PostsFamily.
    EXPECT_EQ(stored["PostsFamily"], kOddFamily);
}

} // namespace
} // namespace helko::e2e
