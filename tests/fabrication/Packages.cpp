// Making the documents and packages the fabrication tests read, with the helko program as a user runs it.
#include "Packages.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace fabrication_test {

namespace {

std::vector<std::string> RunSh(std::vector<std::string> extra, const std::string& lower = "0,0,0",
                               const std::string& upper = "0,0,3000") {
    // The base sits at lower and the top at upper; the railing settings come first and the extra
    // arguments are appended after them.
    std::vector<std::string> args{"--lower", lower, "--upper", upper,
                                  "--set", "cboConstTubeProf=CHS 168.3x8.0", "--set", "chkGenRailing=1",
                                  "--set", "cboPostsProfile=CHS 48.3x3.2", "--set", "cboHandrailProfile=CHS 42.4x3.2",
                                  "--set", "chkMiddleRail=1", "--set", "cboMiddleRailProfile=CHS 33.7x3.2",
                                  "--set", "cboLowerRailProfile=CHS 33.7x3.2", "--set", "chkLowerRail=1"};
    for (auto& a : extra) args.push_back(std::move(a));
    return args;
}

// The packages' folder in the build tree, shared by the test processes; the settings are each process's own.
struct Space {
    std::filesystem::path dir = FABRICATION_PACKAGES;
};

// One workspace per process, made on the first call and kept for the process's life; its config
// folder is what Helko hands to each run.
const helko::e2e::Workspace& Settings() {
    static helko::e2e::Workspace ws;
    return ws;
}

// Splits one CSV line, quotes and doubled quotes as written.
std::vector<std::string> Fields(const std::string& line) {
    // Starts with one empty field, so an empty line still gives a field 0. For a,"b,""c""" the
    // fields are a and b,"c": a comma inside quotes is kept and a doubled quote gives one.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
            else if (c == '"') quoted = false;
            else out.back() += c;
        } else if (c == '"') quoted = true;
        else if (c == ',') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

} // namespace

const std::vector<Variant>& Variants() {
    // Built once on first call; two and mirror run create twice into one document, the second
    // staircase 5000 along x.
    static const std::vector<Variant> all = {
        {"default", {RunSh({})}},
        {"imperial",
         {{"--units", "imperial", "--lower", "0,0,0", "--upper", "0,0,118", "--set", "chkGenRailing=1", "--set",
           "chkLowerRail=1", "--set", "chkMiddleRail=1"}}},
        {"posts1", {RunSh({"--set", "txtPostsNumSteps=1"})}},
        {"nowelds", {RunSh({"--welds", "off"})}},
        {"lefthand", {RunSh({"--set", "optDirLeft=1"})}},
        {"two", {RunSh({}), RunSh({}, "5000,0,0", "5000,0,3000")}},
        {"mirror", {RunSh({}), RunSh({"--set", "optDirLeft=1"}, "5000,0,0", "5000,0,3000")}},
    };
    return all;
}

const Variant& Named(const std::string& name) {
    for (const auto& v : Variants())
        if (v.name == name) return v;
    // Names are matched exactly by a linear search; an unknown one throws std::invalid_argument.
    throw std::invalid_argument("no variant " + name);
}

helko::e2e::Result Helko(const std::vector<std::string>& args) {
    return helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (Settings().dir / "config").string()});
}

// Guards the cache below; a std::map keeps references to its values valid across later inserts, so
// Made can return them, until MakeAfresh clears it.
std::mutex madeMutex;
std::map<std::string, Package> made;

// The lock is released before the loop because Made takes the same non-recursive mutex.
void MakeAfresh() {
    {
        const std::lock_guard lock(madeMutex);
        made.clear();  // what this process took before is made again
        std::filesystem::remove_all(Space().dir);
    }
    for (const auto& v : Variants()) Made(v.name);
}

const Package& Made(const std::string& variant) {
    const std::lock_guard lock(madeMutex);
    // The lock is held through the whole making, so threads of one process make a variant once and
    // in turn.
    if (const auto it = made.find(variant); it != made.end()) return it->second;
    Package p;
    const std::filesystem::path dir = Space().dir;
    p.document = dir / (variant + ".helko");
    p.dir = dir / (variant + "-package");
    const std::filesystem::path done = dir / (variant + ".done");
    // Made by the set-up test of this run (or an earlier run of a single test): taken as it is.
    if (std::filesystem::exists(done)) return made[variant] = p;
    std::filesystem::create_directories(dir);
    // A document or package left by a run that failed before its marker is removed, so create
    // starts from nothing.
    std::filesystem::remove(p.document);
    std::filesystem::remove_all(p.dir);
    // Settings of its own: create remembers the values it was given, and one variant's would become the next one's.
    const helko::e2e::Workspace own;
    for (const auto& create : Named(variant).creates) {
        std::vector<std::string> args{"create", p.document.string()};
        args.insert(args.end(), create.begin(), create.end());
        const auto r = helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (own.dir / "config").string()});
        if (r.code != 0) throw std::runtime_error("helko create (" + variant + ") failed: " + r.err);
    }
    // Fabricate uses the process's shared settings, while the creates above used the fresh ones.
    const auto r = Helko({"fabricate", p.document.string(), "--out", p.dir.string()});
    if (r.code != 0) throw std::runtime_error("helko fabricate (" + variant + ") failed: " + r.err);
    // The marker is written only after both steps succeed, so a failed variant is made again on
    // the next call.
    std::ofstream(done) << "made\n";
    return made[variant] = p;
}

std::filesystem::path CopyOfDocument(const std::string& variant, const helko::e2e::Workspace& ws) {
    const auto to = ws.dir / (variant + ".helko");
    // Goes through Made, so the variant's package is made first if missing; an earlier copy in the
    // workspace is overwritten.
    std::filesystem::copy_file(Made(variant).document, to, std::filesystem::copy_options::overwrite_existing);
    return to;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

CutList ReadCutList(const std::filesystem::path& file) {
    CutList out;
    std::istringstream lines(ReadFile(file));
    std::vector<std::string> header;
    for (std::string line; std::getline(lines, line);) {
        // A blank line ends a section; the next non-blank line is taken as the new section's
        // header.
        if (line.empty()) {
            header.clear();
            continue;
        }
        const auto fields = Fields(line);
        // Tested before the header case, so the total line never starts a section; at(1) throws if
        // it has no value.
        if (fields[0] == "total_mass_kg") {
            out.total = std::stod(fields.at(1));
            continue;
        }
        if (header.empty()) {
            header = fields;
            // Creates the section even if no rows follow, so Parts() finds it.
            out.sections[header[0]];
            continue;
        }
        std::map<std::string, std::string> row;
        // Fields past the header are dropped and missing ones are absent, so at() on them throws.
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
        out.sections[header[0]].push_back(std::move(row));
    }
    return out;
}

} // namespace fabrication_test
