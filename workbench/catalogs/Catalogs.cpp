// Loading every catalog of the data folder, finding that folder, and look-ups by name.
#include "workbench/catalogs/Catalogs.h"

#include "workbench/catalogs/CatalogReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <system_error>

namespace wb {

namespace fs = std::filesystem;

// Reads the catalogs in a fixed order and stops at the first fault. Any reader's CatalogError
// propagates, so no partly filled Catalogs is returned. The object is built mutable and handed out
// as const.
std::shared_ptr<const Catalogs> Catalogs::Load(const fs::path& dataDir) {
    auto c = std::make_shared<Catalogs>();
    c->dataDir = dataDir;
    c->profiles = catalog::ReadProfiles(dataDir / "profiles.json");
    c->materials = catalog::ReadMaterials(dataDir / "materials.json");
    c->weldTypes = catalog::ReadWeldTypes(dataDir / "weld_types.json");
    c->families = catalog::ReadFamilies(dataDir / "families.json");
    catalog::ReadPlateThicknesses(dataDir / "plate_thicknesses.json", c->metricPlateThicknesses,
                                  c->imperialPlateThicknesses);
    c->bolts = catalog::ReadBolts(dataDir / "bolts.json");

    const fs::path stepsDir = dataDir / "steps";
    std::error_code ec;
    // With an error_code, a folder that cannot be examined is reported as missing rather than
    // throwing filesystem_error.
    if (!fs::is_directory(stepsDir, ec)) throw CatalogError(stepsDir.string() + ": missing step database folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(stepsDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // ec here reports a failure to open the folder. Only files whose extension is exactly ".json"
    // are read.
    if (ec) throw CatalogError(stepsDir.string() + ": cannot be listed (" + ec.message() + ")");
    // Reading in sorted path order makes the duplicate faults below name the same later file on
    // every run.
    std::sort(files.begin(), files.end());
    std::set<std::string> fileNames, dbNames;
    for (const auto& f : files) {
        StepDatabase db = catalog::ReadStepDatabase(f);
        db.source = f;
        catalog::CheckStepAngles(db, f);
        // Both the declared file name and the database name must be unique across the folder, so
        // each look-up by file or by name finds at most one database.
        if (!fileNames.insert(db.file).second)
            throw CatalogError(f.string() + ": duplicate database file '" + db.file + "'");
        if (!dbNames.insert(db.name).second)
            throw CatalogError(f.string() + ": duplicate database name '" + db.name + "'");
        c->stepDatabases.push_back(std::move(db));
    }
    // Listed by database file name, as a folder of database files would be, so a description shared by two
    // resolves the same way on every run.
    std::sort(c->stepDatabases.begin(), c->stepDatabases.end(),
              [](const StepDatabase& a, const StepDatabase& b) { return a.file < b.file; });
    return c;
}

fs::path Catalogs::DefaultDataDir() {
    // An empty HELKO_DATA_DIR is ignored. Where /proc/self/exe cannot be read, ec is set and the
    // install check is skipped.
    if (const char* env = std::getenv("HELKO_DATA_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/x/bin/tool this is /opt/x/bin/../share/helko/data, which is
        // normalised to /opt/x/share/helko/data.
        const fs::path installed = exe.parent_path() / ".." / "share" / "helko" / "data";
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
    // The compiled-in source-tree path is returned without checking that it exists.
    return fs::path(HELKO_SOURCE_DATA_DIR);
}

namespace {

// Returns the first match in vector order, or nullptr. The pointer is valid only while the
// Catalogs and its vector stay unchanged.
template <typename T, typename Key>
const T* FindBy(const std::vector<T>& items, Key key) {
    const auto it = std::find_if(items.begin(), items.end(), key);
    return it == items.end() ? nullptr : &*it;
}

} // namespace

const BoltSize* Catalogs::FindBoltSize(double diameter, UnitSystem units) const {
    return FindBy(bolts.sizes, [&](const BoltSize& b) {
        // The tolerance is absolute, in the size's own unit. A metric size of diameter 16 is found
        // for 16.0000004 but not for 16.001, and it never matches an imperial request.
        return b.units == units && std::abs(b.diameter - diameter) < 1e-6;
    });
}

const Profile* Catalogs::FindProfile(const std::string& name) const {
    return FindBy(profiles, [&](const Profile& p) { return p.name == name; });
}

const Material* Catalogs::FindMaterial(const std::string& name) const {
    return FindBy(materials, [&](const Material& m) { return m.name == name; });
}

const StepDatabase* Catalogs::FindStepDatabaseByFile(const std::string& file) const {
    return FindBy(stepDatabases, [&](const StepDatabase& d) { return d.file == file; });
}

const StepDatabase* Catalogs::FindStepDatabaseByName(const std::string& name) const {
    return FindBy(stepDatabases, [&](const StepDatabase& d) { return d.name == name; });
}

} // namespace wb
