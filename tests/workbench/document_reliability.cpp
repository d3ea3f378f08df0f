// A document under stress: a whole command kept or dropped as one, readers beside readers, read-only files.
#include "modelserver_fixture.h"
#include "workbench/document/DocumentSql.h"
#include "workbench/document/Sqlite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using wbtest::SmallCatalogs;
using wbtest::TempFolder;

// Reads the file as raw bytes, for comparing it before and after an open.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the rows straight through SQL; returns -1 if the query gives no row. The table name is
// pasted into the text, so only fixed names are passed.
std::int64_t Count(wb::Document& doc, const char* table) {
    auto st = wb::DocumentSql::Of(doc).Prepare(std::string("SELECT count(*) FROM ") + table);
    return st.Step() ? st.Int(0) : -1;
}

// What an update does: a generation committed on its own, then a stored value, then the command ends.
void UpdateLikeCommand(wb::Document& doc, host::ElementId macro) {
    doc.BeginCommand();
    {
        // The generation's own transaction commits here, yet it runs inside the test's
        // CommandTransaction: the dropped case finds no element, so this commit reaches the file
        // only when the outer one does.
        wb::sql::Transaction generation(wb::DocumentSql::Of(doc));
        doc.BeginStaging();
        wb::ElementRecord plate;
        plate.op = "CreatePlate";
        plate.macro = macro;
        plate.args = nlohmann::json::array({350.0, 350.0, 10.0});
        doc.InsertElement(plate);
        // Moves the staged plate into the transaction; it must come before the commit, or the
        // plate would not be part of what gets committed.
        doc.KeepStaged();
        generation.Commit();
    }
    // Written after the generation has committed, so a dropped command has to undo both.
    doc.StoreParams(macro, {{114, host::Variant("diameter=16")}});
    doc.EndCommand();
}

// Runs twice: without Commit the CommandTransaction's destructor drops everything, leaving no
// element, no parameter and no log entry; with Commit all three are kept.
TEST(CommandTransaction, KeepsAWholeCommandOrNothingOfIt) {
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        TempFolder tmp;
        const auto file = tmp / "stair.helko";
        host::ElementId macro = 0;
        {
            auto doc = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
            macro = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});
        }
        {
            auto doc = wb::Document::Open(file);
            wb::Document::CommandTransaction command(*doc);
            UpdateLikeCommand(*doc, macro);
            if (commit) command.Commit();
        }
        auto doc = wb::Document::Open(file);
        EXPECT_EQ(Count(*doc, "elements"), commit ? 1 : 0);
        EXPECT_EQ(doc->StoredParam(macro, 114).has_value(), commit);
        EXPECT_EQ(doc->CommandLog().size(), commit ? 1u : 0u) << "a dropped command leaves no log entry";
    }
}

TEST(DocumentAccess, ReadersShareAWriterIsAlone) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    // Reset at once, so the file is closed before the accesses below.
    wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs()).reset();
    {
        auto first = wb::Document::Open(file, wb::Document::Access::Read);
        auto second = wb::Document::Open(file, wb::Document::Access::Read);
        EXPECT_TRUE(first->MacroObjects().empty());
        // Two readers share the file, but a writer is refused while either of them is open.
        EXPECT_THROW(wb::Document::Open(file), wb::DocumentError) << "a writer waits for the readers";
    }
    {
        auto writer = wb::Document::Open(file);
        try {
            // The reverse also holds: with a writer open, even a reader is refused, with the same
            // message.
            wb::Document::Open(file, wb::Document::Access::Read);
            FAIL() << "a reader was let in beside a writer";
        } catch (const wb::DocumentError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": in use by another program; close it there and try again");
        }
    }
    // Every document from the scopes above has closed, so writing is allowed again.
    EXPECT_NO_THROW(wb::Document::Open(file));
}

TEST(DocumentAccess, AKeeperLetsReadersInAndKeepsWritersAndOtherKeepersOut) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs()).reset();
    {
        // Keep access writes while still letting readers in.
        auto keeper = wb::Document::Open(file, wb::Document::Access::Keep);
        const auto macro = keeper->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});
        auto reader = wb::Document::Open(file, wb::Document::Access::Read);
        // The keeper's CreateMacro is committed at once, as the reader already sees it.
        ASSERT_EQ(reader->MacroObjects().size(), 1u) << "a reader sees what the keeper committed";
        EXPECT_EQ(reader->MacroObjects().front().id, macro);
        for (const auto access : {wb::Document::Access::Write, wb::Document::Access::Keep}) {
            try {
                wb::Document::Open(file, access);
                ADD_FAILURE() << "a second writer was let in beside a keeper";
            } catch (const wb::DocumentError& e) {
                EXPECT_EQ(std::string(e.what()), file.string() + ": in use by another program; close it there and try again");
            }
        }
        keeper->CreateMacro("HELKO", "StrHelko#StrHelko", {1000, 0, 0});
        // The open reader sees the second write without being reopened.
        EXPECT_EQ(reader->MacroObjects().size(), 2u) << "and keeps seeing it while both are open";
    }
    auto writer = wb::Document::Open(file);
    EXPECT_EQ(writer->MacroObjects().size(), 2u);
}

TEST(DocumentAccess, ARemovedWriteBitMakesTheDocumentReadOnly) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    {
        auto doc = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
        doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    }
    // Removes the write bit for everyone, leaving read permission only.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const auto before = ReadAll(file);
    try {
        wb::Document::Open(file);
        FAIL() << "a read-only document was opened for writing";
    } catch (const wb::DocumentError& e) {
        // Opening with the default access must fail and say that the document is read-only.
        EXPECT_NE(std::string(e.what()).find("read-only document"), std::string::npos) << e.what();
    }
    {
        auto doc = wb::Document::Open(file, wb::Document::Access::Read);
        EXPECT_EQ(doc->MacroObjects().size(), 1u);
    }
    // Reading a read-only document leaves its bytes unchanged and no -wal or -shm file behind.
    EXPECT_EQ(ReadAll(file), before);
    for (const char* suffix : {"-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(file.string() + suffix)) << suffix << " left behind";
}

} // namespace
