// Running helko create for the staircases under test; the documents live in one folder for the whole program.
#include "MadeStaircases.h"

#include "tests/end-to-end/HelkoProcess.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace checks_fixture {

namespace {

// The workspace is made on the first call and then shared by every document, helko run and scratch
// folder in the program.
helko::e2e::Workspace& Folder() {
    static helko::e2e::Workspace ws;
    return ws;
}

// Runs helko with the workspace's shared "config" settings folder; only EmptyDocument uses it,
// while MadeDocument gives each staircase a folder of its own.
helko::e2e::Result Run(const std::vector<std::string>& args) {
    return helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (Folder().dir / "config").string()});
}

} // namespace

// The lock is held for the whole call, so two callers asking for one name cannot both run helko
// create. A name made before gives back its path without running helko again, but only if the
// arguments are identical and in the same order; otherwise invalid_argument is thrown.
std::string MadeDocument(const std::string& name, const std::vector<std::string>& createArgs) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::string>> made;
    const std::lock_guard lock(mutex);
    const std::string doc = Folder().Path(name + ".helko");
    if (auto it = made.find(name); it != made.end()) {
        if (it->second != createArgs) throw std::invalid_argument("two staircases named " + name);
        return doc;
    }
    std::vector<std::string> args{"create", doc};
    args.insert(args.end(), createArgs.begin(), createArgs.end());
    // A settings folder of its own: the dialog would otherwise start from the last staircase's values.
    std::filesystem::create_directories(Folder().dir / ("config-" + name));
    const auto r = helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (Folder().dir / ("config-" + name)).string()});
    if (r.code != 0) throw std::runtime_error("helko create (" + name + ") failed: " + r.err);
    // The name is recorded only after helko succeeds, so a failed create throws and a later call
    // with that name tries again.
    made[name] = createArgs;
    return doc;
}

// The file's existence on disk decides, not a record in memory, so a document already in the
// workspace for these units is reused; this lock is separate from MadeDocument's.
std::string EmptyDocument(const std::string& units) {
    const std::string doc = Folder().Path("empty-" + units + ".helko");
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (!std::filesystem::exists(doc)) {
        const auto r = Run({"new", doc, "--units", units});
        if (r.code != 0) throw std::runtime_error("helko new failed: " + r.err);
    }
    return doc;
}

// Each call makes a new numbered folder (scratch-1, scratch-2, …), so tests never share one.
std::string ScratchFolder() {
    static int count = 0;
    const auto dir = Folder().dir / ("scratch-" + std::to_string(++count));
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace checks_fixture
