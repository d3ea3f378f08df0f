// Staircases made by helko create for the check tests.
#include "Staircases.h"

#include "MadeStaircases.h"

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace checks_fixture {

namespace {

// Floor levels 0 and 3000 on the z axis; every metric staircase here starts with these two flags,
// while the imperial one writes its own.
const std::vector<std::string> kLevels{"--lower", "0,0,0", "--upper", "0,0,3000"};

// a is taken by value so it can be extended and returned; b's flags follow a's in the returned
// list.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns the railing on with its four profiles; whether a middle rail is added is left to each
// caller.
std::vector<std::string> Railing() {
    return {"--set", "chkGenRailing=1",
            "--set", "cboPostsProfile=CHS 48.3x3.2",
            "--set", "cboHandrailProfile=CHS 42.4x3.2",
            "--set", "cboLowerRailProfile=CHS 33.7x3.2",
            "--set", "cboMiddleRailProfile=CHS 33.7x3.2"};
}

// Levels, tread database and name, 20 steps at the given angle, then the railing with a middle
// rail, lower rail distance 20 and nine rail distances (8 × 130 + 140 = 1180).
std::vector<std::string> IbcArgs(const std::string& database, const std::string& tread, const std::string& angle) {
    return Join(Join(kLevels, {"--set", "cboStepDatabase=" + database, "--set", "cboStepName=" + tread, "--set",
                               "txtStepNumber=20", "--set", "txtStepsAngleDiff=" + angle}),
                Join(Railing(), {"--set", "chkMiddleRail=1", "--set", "txtRailLowDist=20", "--set",
                                 "txtRailDists=130 130 130 130 130 130 130 130 140"}));
}

} // namespace

std::string DefaultStaircase() { return MadeDocument("default", kLevels); }

// Each choice has its own name, since MadeDocument throws when one name is given two different
// argument lists.
std::string RailedStaircase(bool middleRail) {
    return MadeDocument(middleRail ? "railed-middle" : "railed",
                        Join(Join(kLevels, Railing()), {"--set", middleRail ? "chkMiddleRail=1" : "chkMiddleRail=0"}));
}

std::string IbcStaircase() { return MadeDocument("ibc", IbcArgs("Checker plate treads (mm)", "CP 1000 / 25.7", "25.7")); }

std::string IbcFewStepsPerTurn() { return MadeDocument("ibc-30", IbcArgs("Grating treads (mm)", "GR 750 / 30", "30")); }

// Levels are 0 and 118 in the imperial units, so kLevels is not used here.
std::string ImperialStaircase() {
    return MadeDocument("imperial", {"--units", "imperial", "--lower", "0,0,0", "--upper", "0,0,118", "--set",
                                     "cboStepDatabase=Checker plate treads (in)", "--set", "cboStepName=CP 30in / 25.7",
                                     "--set", "chkGenRailing=1", "--set", "chkMiddleRail=1", "--set",
                                     "txtRailingHeight=36"});
}

// Every file in the shipped steps folder is parsed without exceptions, and unreadable or non-JSON
// files are skipped. The first file whose description equals database, and the first object in it
// named tread, decide the result. A missing field counts as 0.0, so a tread with plateThickness 6
// and no edgeDepth gives 6.
double TreadDepth(const std::string& database, const std::string& tread) {
    // Read from the shipped files themselves: the tread's plate, or the flange along its outer end if it has one.
    for (const auto& entry : std::filesystem::directory_iterator(wb::Catalogs::DefaultDataDir() / "steps")) {
        std::ifstream in(entry.path());
        const auto file = nlohmann::json::parse(in, nullptr, false);
        if (file.is_discarded() || file.value("description", "") != database) continue;
        for (const auto& o : file["objects"])
            if (o.value("name", "") == tread) {
                const auto& shape = o["shape"];
                return std::max(shape.value("plateThickness", 0.0), shape.value("edgeDepth", 0.0));
            }
    }
    // Reached both when no file has this description and when the matching files have no such
    // tread.
    throw std::invalid_argument("no shipped tread " + tread);
}

} // namespace checks_fixture
