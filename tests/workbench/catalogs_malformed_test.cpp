// A malformed catalog file is rejected with a message that names the file and the fault.
#include "workbench/catalogs/Catalogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// A private copy of the shipped catalogs in which one file at a time is spoilt.
class CatalogsMalformed : public ::testing::Test {
protected:
    // Each call makes a new copy under a random folder name, so a crashed run's leftovers or a
    // parallel run don't clash with it; RejectedWithFileAndFault calls it again for every case.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("helko-catalogs-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "steps");
        // Only the top-level .json files are copied, but every file in steps is, whatever its
        // extension.
        for (const auto& e : fs::directory_iterator(HELKO_DATA_DIR))
            if (e.path().extension() == ".json") fs::copy_file(e.path(), dir_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(fs::path(HELKO_DATA_DIR) / "steps"))
            fs::copy_file(e.path(), dir_ / "steps" / e.path().filename());
    }
    // In the tests that call TearDown themselves, gtest calls it once more at the end, and it
    // removes the copy made by their last SetUp.
    void TearDown() override { fs::remove_all(dir_); }

    // Truncates or creates the file relative to the copy, so a case can spoil a shipped file or
    // add a new one such as steps/t.json.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::trunc) << text;
    }

    fs::path dir_;
};

// A complete, valid circular hollow entry that the cases spoil one part at a time; its box is
// ±44.45, half the 88.9 diameter, in y and z.
const std::string kChs =
    R"({"name": "CHS 88.9x4.0", "kind": 36, "shape": "CHS", "units": "metric", "dims": [88.9, 4.0],)"
    R"( "massPerMetre": 8.38, "boxMin": [0, -44.45, -44.45], "boxMax": [0, 44.45, 44.45]})";

std::string Profiles(const std::string& entries) { return R"({"profiles": [)" + entries + "]}"; }

// Cuts from the field's quoted name through the following comma and blank; for "kind" it removes
// `"kind": 36, ` and leaves valid JSON. It only works for a field that has another field after it.
std::string Without(std::string entry, const std::string& field) {
    const auto at = entry.find("\"" + field + "\"");
    const auto comma = entry.find(", \"", at);
    return entry.erase(at, comma + 2 - at);
}

// Changes only the first match; in kChs the first "36" is the kind and the first "metric" is the
// units. If from is absent, find gives npos and replace throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// Builds a whole step database file with the fixed category Helko; object is the comma-joined list
// of objects.
std::string Step(const std::string& file, const std::string& name, const std::string& object) {
    return R"({"file": ")" + file + R"(", "name": ")" + name +
           R"(", "category": "Helko", "description": "Test", "objects": [)" + object + "]}";
}

// One valid step object in millimetres (units 1), whose parameter value is the text "22,5" with a
// decimal comma.
const std::string kStep =
    R"({"name": "S1", "radius": 900, "units": 1, "params": [{"name": "a", "value": "22,5"}],)"
    R"( "shape": {"plateThickness": 6, "sleeveRadius": 90, "sleeveLength": 180, "nosing": 30}})";

// label names the SCOPED_TRACE, file is relative to the copy, text replaces the file's content,
// and fault must appear in the message.
struct Case {
    const char* label;
    std::string file, text, fault;
};

TEST_F(CatalogsMalformed, RejectedWithFileAndFault) {
    // Entries are counted from 1 and named when they have a name. The last case adds a new file
    // that reuses a database file name already listed in the shipped steps.
    const Case cases[] = {
        {"not JSON", "profiles.json", R"({"profiles": [ {"name": )", "not valid JSON"},
        {"top level a list", "materials.json", "[]", "the top level is not an object"},
        {"list missing", "families.json", "{}", "missing 'families'"},
        {"field missing", "profiles.json", Profiles(Without(kChs, "kind")), "entry 1 'CHS 88.9x4.0': missing 'kind'"},
        {"text for a number", "profiles.json", Profiles(Replace(kChs, "36", "\"36\"")),
         "entry 1 'CHS 88.9x4.0': 'kind' must be a whole number"},
        {"duplicate name", "profiles.json", Profiles(kChs + "," + kChs), "entry 2 'CHS 88.9x4.0': duplicate name"},
        {"too few dims", "profiles.json", Profiles(Replace(kChs, "[88.9, 4.0]", "[88.9]")),
         "'dims' must hold 2 numbers"},
        {"unknown shape", "profiles.json", Profiles(Replace(kChs, "\"CHS\",", "\"OVAL\",")), "unknown shape \"OVAL\""},
        {"box beside the axis", "profiles.json", Profiles(Replace(kChs, "[0, -44.45, -44.45]", "[0, 1, 1]")),
         "the section box must enclose the member axis"},
        {"unit system", "profiles.json", Profiles(Replace(kChs, "metric", "nautical")), "'units' must be"},
        {"entry not an object", "weld_types.json", R"({"weldTypes": [3]})", "entry 1: not an object"},
        {"duplicate weld code", "weld_types.json",
         R"({"weldTypes": [{"code": 0, "name": "Fillet"}, {"code": 0, "name": "Butt"}]})",
         "entry 2 'Butt': duplicate code 0"},
        {"density as text", "materials.json",
         R"({"materials": [{"name": "S235JR", "grade": "structural", "density": "7850", "profiles": true, "plates": true}]})",
         "entry 1 'S235JR': 'density' must be a number"},
        {"negative thickness", "plate_thicknesses.json", R"({"metric": [10, -1], "imperial": [0.5]})",
         "'metric' must hold numbers greater than 0"},
        {"hole below bolt", "bolts.json",
         R"({"sizes": [{"name": "M16", "units": "metric", "diameter": 16, "hole": 15, "headAcrossFlats": 24,)"
         R"( "headHeight": 10, "nutHeight": 14.8}], "metricGrades": [], "imperialGrades": [], "metricLengths": [],)"
         R"( "imperialLengths": []})",
         "entry 1 'M16': 'hole' must be larger than 'diameter'"},
        {"step units", "steps/t.json", Step("t.hdb", "T", Replace(kStep, "\"units\": 1", "\"units\": 2")),
         "object 1 'S1': 'units' must be 1 (millimetres) or 0 (inches)"},
        {"step value as number", "steps/t.json", Step("t.hdb", "T", Replace(kStep, "\"22,5\"", "22.5")),
         "object 1 'S1': param 1 'a': 'value' must be a text"},
        {"step shape missing", "steps/t.json", Step("t.hdb", "T", Replace(kStep, R"(, "shape": {"plateThickness": 6, "sleeveRadius": 90, "sleeveLength": 180, "nosing": 30})", "")),
         "object 1 'S1': missing 'shape'"},
        {"duplicate step", "steps/t.json", Step("t.hdb", "T", kStep + "," + kStep), "object 2 'S1': duplicate name"},
        {"database without name", "steps/t.json", Replace(Step("t.hdb", "T", kStep), R"("name": "T", )", ""),
         "missing 'name'"},
        {"file listed twice", "steps/zz.json", Step("HelkoGrating.hdb", "OTHER", kStep),
         "duplicate database file 'HelkoGrating.hdb'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();  // a fresh copy for every case
        SetUp();
        Write(c.file, c.text);
        try {
            // Load either throws CatalogError or counts as a failure when it returns; any other
            // exception type escapes and fails the test.
            wb::Catalogs::Load(dir_);
            ADD_FAILURE() << "accepted";
        } catch (const wb::CatalogError& e) {
            const std::string message = e.what();
            // The message must carry the full path of the spoiled file followed by ": ", not just
            // its base name.
            EXPECT_NE(message.find((dir_ / c.file).string() + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST_F(CatalogsMalformed, MissingFileOrFolder) {
    fs::remove(dir_ / "bolts.json");
    EXPECT_THROW(
        try { wb::Catalogs::Load(dir_); } catch (const wb::CatalogError& e) {
            EXPECT_NE(std::string(e.what()).find("bolts.json: does not exist"), std::string::npos) << e.what();
            throw;
        },
        wb::CatalogError);
    // A fresh copy puts bolts.json back, so the second check concerns only the missing steps
    // folder.
    TearDown();
    SetUp();
    fs::remove_all(dir_ / "steps");
    EXPECT_THROW(wb::Catalogs::Load(dir_), wb::CatalogError);
}

} // namespace
