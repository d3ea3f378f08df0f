// Running helko create for each variant and dumping the document it made.
#include "GeneratedStaircases.h"

#include "tests/end-to-end/HelkoProcess.h"
#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace geometry_fixture {

namespace {

// The sections of scripts/run.sh, as a detailer picks them.
std::vector<std::string> RunShSections() {
    return {"--set", "cboConstTubeProf=CHS 168.3x8.0", "--set", "chkGenRailing=1",
            "--set", "cboPostsProfile=CHS 48.3x3.2",   "--set", "cboHandrailProfile=CHS 42.4x3.2",
            "--set", "chkMiddleRail=1",                "--set", "cboMiddleRailProfile=CHS 33.7x3.2",
            "--set", "cboLowerRailProfile=CHS 33.7x3.2", "--set", "chkLowerRail=1"};
}

std::vector<std::string> Metric(std::vector<std::string> extra) {
    std::vector<std::string> args{"--lower", "0,0,0", "--upper", "0,0,3000"};
    for (auto& a : RunShSections()) args.push_back(a);
    for (auto& a : extra) args.push_back(std::move(a));
    return args;
}

} // namespace

const std::vector<Variant>& Variants() {
    static const std::vector<Variant> all = {
        {"default", Metric({})},
        {"lefthand", Metric({"--set", "optDirLeft=1"})},
        {"imperial",
         {"--units", "imperial", "--lower", "0,0,0", "--upper", "0,0,118", "--set", "chkGenRailing=1", "--set",
          "chkLowerRail=1", "--set", "chkMiddleRail=1"}},
        {"posts0", Metric({"--set", "txtPostsNumSteps=0"})},
        {"posts1", Metric({"--set", "txtPostsNumSteps=1"})},
        {"posts9", Metric({"--set", "txtPostsNumSteps=9"})},
        {"firstpostfarup", Metric({"--set", "txtPostsNumStepsFirst=9"})},
        {"endpost", Metric({"--set", "chkPostLast=1"})},
        {"rotated",
         {"--lower", "1000,-500,200", "--upper", "1000,-500,3200", "--ucs-x", "0.6,0.8,0", "--ucs-y", "-0.8,0.6,0",
          "--set", "chkGenRailing=1", "--set", "chkLowerRail=1", "--set", "chkMiddleRail=1"}},
        {"offsets", Metric({"--set", "txtUpperPointOffset=40", "--set", "txtLowerPointOffset=-20", "--set",
                            "FrmRailing.txtUpperPointOffset=20"})},
    };
    return all;
}

const Variant& VariantNamed(const std::string& name) {
    for (const auto& v : Variants())
        if (v.name == name) return v;
    throw std::invalid_argument("no staircase variant " + name);
}

const nlohmann::json& GeneratedDump(const Variant& variant) {
    static std::mutex mutex;
    static std::map<std::string, nlohmann::json> made;
    const std::lock_guard lock(mutex);
    if (auto it = made.find(variant.name); it != made.end()) return it->second;

    const helko::e2e::Workspace ws;
    const std::string doc = ws.Path(variant.name + ".helko");
    std::vector<std::string> args{"create", doc};
    args.insert(args.end(), variant.createArgs.begin(), variant.createArgs.end());
    const auto r = helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()});
    if (r.code != 0) throw std::runtime_error("helko create (" + variant.name + ") failed: " + r.err);
    const auto document = wb::Document::Open(doc);
    return made[variant.name] = wb::Dump(*document);
}

} // namespace geometry_fixture
