// Document files: what survives closing and reopening, and files that must be refused without being touched.
#include "modelserver_fixture.h"
#include "workbench/document/Schema.h"
#include "workbench/document/Sqlite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <iterator>

namespace {

using wbtest::SmallCatalogs;
using wbtest::TempFolder;

// Reads the file as raw bytes, so the tests below can compare it byte for byte before and after an
// operation.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Values are written inside the braces and the document is destroyed at the closing one, so
// everything read below must come back from the file.
TEST(DocumentFile, StoredStateSurvivesReopening) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    host::ElementId macro = 0;
    {
        auto doc = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
        macro = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {1, 2, 3});
        doc->StoreParam(macro, 1, host::Variant(12));
        doc->StoreParam(macro, 2, host::Variant("12"));  // a text that looks like a number stays a text
        // 0.1 + 0.2 is not exactly 0.3, so the check at the read shows the double is stored bit
        // for bit.
        doc->StoreParam(macro, 3, host::Variant(0.1 + 0.2));
        // Values that a text encoding tends to damage: quotes and a backslash, a nested list, an
        // empty variant, negative infinity and a small exponent.
        doc->StoreParams(macro, {{5, host::Variant(R"(say "500\500")")},
                                 {6, host::Variant(std::vector<host::Variant>{host::Variant(1), host::Variant("a")})},
                                 {7, host::Variant()},
                                 {8, host::Variant(-std::numeric_limits<double>::infinity())},
                                 {9, host::Variant(-2.5e-7)}});
        wb::StoredSections record;
        // Each section maps an index to an {isInt, value} pair.
        record["101"][1] = {true, 3};
        record["101"][2] = {false, -1.25};
        // The index operator creates an empty section, so the read below can show that an empty
        // section also survives.
        record["DELM_CONNECTION_A_PARTS"];
        // Stored under object number 5 for this macro; it is read back under the same pair.
        doc->WriteStoredObject(5, macro, record);
        doc->SetUcsAxes({0, 1, 0}, {-1, 0, 0});
        doc->SetVariable("LASTPOINT", host::Variant("0,0,0"));
        // Read back below as a DeLMMdlConnection entry, not as the raw id.
        doc->SetPreSelection(std::vector<host::ElementId>{macro});
    }
    auto doc = wb::Document::Open(file);
    EXPECT_EQ(doc->Units(), wb::UnitSystem::Metric);
    // Set from the unit system when the document is created: 1 here for metric, 0 for the imperial
    // document in the next test.
    EXPECT_EQ(doc->GetVariable("MEASUREMENT"), host::Variant(1));
    EXPECT_EQ(doc->GetVariable("LASTPOINT"), host::Variant("0,0,0"));
    // An unknown variable reads as an empty variant, not as an error.
    EXPECT_TRUE(doc->GetVariable("NOSUCH").IsEmpty());
    EXPECT_EQ(doc->StoredParam(macro, 1), host::Variant(12));
    EXPECT_EQ(doc->StoredParam(macro, 2), host::Variant("12"));
    EXPECT_EQ(doc->StoredParam(macro, 3), host::Variant(0.1 + 0.2));  // exact, not rounded through text
    // Parameter 4 was never stored, so the optional is empty; parameter 7, stored as an empty
    // variant, is present but empty.
    EXPECT_FALSE(doc->StoredParam(macro, 4).has_value());
    const auto stored = doc->StoredParams(macro);
    EXPECT_EQ(stored.at(5), host::Variant(R"(say "500\500")"));
    EXPECT_EQ(stored.at(6), host::Variant(std::vector<host::Variant>{host::Variant(1), host::Variant("a")}));
    EXPECT_TRUE(stored.at(7).IsEmpty());
    EXPECT_EQ(stored.at(8), host::Variant(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(stored.at(9), host::Variant(-2.5e-7));
    const auto record = doc->ReadStoredObject(5, macro);
    // Two sections: the empty one counts as well.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_TRUE(record.at("101").at(1).isInt);
    EXPECT_EQ(record.at("101").at(2).value, -1.25);
    EXPECT_TRUE(record.at("DELM_CONNECTION_A_PARTS").empty());
    host::Vector x, y;
    doc->GetUcsAxes(x, y);
    EXPECT_EQ(x, (host::Vector{0, 1, 0}));
    EXPECT_EQ(y, (host::Vector{-1, 0, 0}));
    ASSERT_EQ(doc->PreSelection().size(), 1u);
    EXPECT_EQ(doc->PreSelection()[0].kindName, "DeLMMdlConnection");
    EXPECT_EQ(doc->Macro(macro)->position, (host::Point{1, 2, 3}));
    // Only the profiles of the document's own unit system are loaded.
    std::vector<std::string> loaded;
    for (const auto& p : doc->LoadedProfiles()) loaded.push_back(p.name);
    // SmallCatalogs holds profiles of both unit systems; a metric document loads only these two,
    // in this order, and an imperial one only PIPE 3 STD.
    EXPECT_EQ(loaded, (std::vector<std::string>{"CHS 88.9x4.0", "CHS 42.4x3.2"}));
    // Families are not filtered by units; the next test expects every family of the catalog.
    EXPECT_EQ(doc->Families().size(), 2u);
}

TEST(DocumentFile, NewImperialDocumentSaysSo) {
    auto doc = wb::Document::CreateInMemory(wb::UnitSystem::Imperial, SmallCatalogs());
    EXPECT_EQ(doc->GetVariable("MEASUREMENT"), host::Variant(0));
    ASSERT_EQ(doc->LoadedProfiles().size(), 1u);
    EXPECT_EQ(doc->LoadedProfiles()[0].name, "PIPE 3 STD");
}

TEST(DocumentFile, NewDocumentLoadsTheShippedProfilesOfItsUnits) {
    TempFolder tmp;
    // Create is called without catalogs below, so its counts are compared against the shipped
    // catalogs loaded here.
    const auto catalogs = wb::Catalogs::Load(wb::Catalogs::DefaultDataDir());
    for (const auto units : {wb::UnitSystem::Metric, wb::UnitSystem::Imperial}) {
        auto doc = wb::Document::Create(tmp / (units == wb::UnitSystem::Metric ? "m.helko" : "i.helko"), units);
        std::size_t expected = 0;
        for (const auto& p : catalogs->profiles) expected += p.units == units ? 1 : 0;
        // Guards against a catalog without profiles for one unit system, where zero would equal
        // zero.
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(doc->LoadedProfiles().size(), expected);
        EXPECT_EQ(doc->Families().size(), catalogs->families.size());
    }
}

TEST(DocumentFile, CreateNeverOverwrites) {
    TempFolder tmp;
    const auto file = tmp / "taken.helko";
    std::ofstream(file) << "precious";
    // The file already holds foreign content; Create must throw and leave it byte for byte as it
    // was.
    EXPECT_THROW(wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs()), wb::DocumentError);
    EXPECT_EQ(ReadAll(file), "precious");
}

TEST(DocumentFile, ForeignAndDamagedFilesAreRefusedAndLeftAsTheyWere) {
    TempFolder tmp;
    // A sound document to damage.
    const auto good = tmp / "good.helko";
    {
        auto doc = wb::Document::Create(good, wb::UnitSystem::Metric, SmallCatalogs());
        // Enough long rows to make the file large, so its first half is a cut-off database rather
        // than a nearly empty one.
        for (int i = 0; i < 200; ++i) doc->CreateMacro("HELKO", std::string(200, 'k'), {0, 0, double(i)});
    }
    const std::string goodBytes = ReadAll(good);

    struct Case {
        const char* name;
        std::string bytes;  // empty: made below by SQLite
        const char* expect;
    };
    // Each case names its file, its bytes, and a fragment the error message must contain.
    std::vector<Case> cases{
        {"text.helko", "this is a drawing, honestly\n", "not a helko document"},
        {"empty.helko", "", "not a helko document"},
        {"truncated.helko", goodBytes.substr(0, goodBytes.size() / 2), "damaged"},
        {"foreign.helko", "", "not a helko document"},
        {"newer.helko", "", "newer"},
    };
    for (auto& c : cases) {
        const auto file = tmp / c.name;
        // A valid SQLite file with an unrelated table: readable, but not a document.
        if (std::string(c.name) == "foreign.helko") {
            wb::sql::Connection db(file.string(), wb::sql::Connection::Mode::Create);
            db.Execute("CREATE TABLE drawings(id INTEGER PRIMARY KEY); INSERT INTO drawings VALUES(1);");
        } else if (std::string(c.name) == "newer.helko") {
            // A copy of the sound document with user_version one past the schema version, so only
            // the version is wrong.
            std::filesystem::copy_file(good, file);
            wb::sql::Connection db(file.string(), wb::sql::Connection::Mode::ReadWrite);
            db.Execute("PRAGMA user_version = " + std::to_string(wb::schema::kVersion + 1));
        } else {
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        // Taken after the case is prepared, so the check at the end compares against exactly what
        // Open was given.
        const std::string before = ReadAll(file);
        try {
            wb::Document::Open(file);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const wb::DocumentError& e) {
            const std::string message = e.what();
            // The message must give the reason, name the file, and stay on one line.
            EXPECT_NE(message.find(c.expect), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_EQ(ReadAll(file), before) << c.name << " was changed";
        // Open must not have started a write-ahead log on a file it refuses.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << c.name;
    }
    // A missing file is refused, not created.
    EXPECT_THROW(wb::Document::Open(tmp / "missing.helko"), wb::DocumentError);
    EXPECT_NO_THROW(wb::Document::Open(good));
}

// A command begun and never ended stays open until CloseOpenCommand ends it, marked as ended by
// "host"; a second call finds nothing open and returns false.
TEST(DocumentFile, CommandLogClosesWhatPlainCommandsLeaveOpen) {
    auto doc = wb::Document::CreateInMemory(wb::UnitSystem::Metric);
    doc->BeginCommand();
    doc->EndCommand();
    doc->BeginCommand();  // a plain Create never ends its command
    ASSERT_TRUE(doc->OpenCommand().has_value());
    EXPECT_TRUE(doc->CloseOpenCommand());
    EXPECT_FALSE(doc->CloseOpenCommand());
    const auto log = doc->CommandLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].endedBy, "command");
    EXPECT_EQ(log[1].endedBy, "host");
    EXPECT_FALSE(doc->OpenCommand().has_value());
}

// While one Document holds the file, a second Open is refused with this exact one-line message;
// once the holder is released the file opens.
TEST(DocumentFile, ADocumentOpenElsewhereIsRefusedWithOneLine) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    auto holder = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
    try {
        wb::Document::Open(file);
        FAIL() << "a document in use was opened a second time";
    } catch (const wb::DocumentError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": in use by another program; close it there and try again");
    }
    holder.reset();
    EXPECT_NO_THROW(wb::Document::Open(file));
}

// The command still running at close reaches the file with an empty end; on reopening,
// CloseOpenCommand finds it and closes it.
TEST(DocumentFile, CommandsReachTheFileAndOneStillRunningStaysOpen) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    {
        auto doc = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
        doc->BeginCommand();
        doc->EndCommand();
        doc->BeginCommand();  // still running when the document closes
    }
    auto doc = wb::Document::Open(file);
    const auto log = doc->CommandLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].endedBy, "command");
    EXPECT_TRUE(log[1].ended.empty());
    EXPECT_TRUE(doc->CloseOpenCommand());
    EXPECT_FALSE(doc->OpenCommand().has_value());
}

} // namespace
