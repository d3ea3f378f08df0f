// A generation's element writes wait in memory: reads see them, the file gets them only when the generation
// is kept, and an operation that fails half-way takes back its own writes.
#include "modelserver_fixture.h"
#include "workbench/document/DocumentSql.h"
#include "workbench/document/Sqlite.h"

#include <gtest/gtest.h>

namespace {

using wbtest::SmallCatalogs;
using wbtest::TempFolder;

// A plate record with no macro; tests attach it to one through AddToMacro where they need to.
wb::ElementRecord Plate() {
    wb::ElementRecord e;
    e.op = "CreatePlate";
    e.args = nlohmann::json::array({350.0, 350.0, 10.0, 2});
    return e;
}

// Rows as the file holds them, written or pending in its transaction.
std::int64_t ElementRows(wb::Document& doc) {
    // Goes to SQL directly, bypassing staging, so staged writes are not counted.
    auto st = wb::DocumentSql::Of(doc).Prepare("SELECT count(*) FROM elements");
    return st.Step() ? st.Int(0) : -1;
}

TEST(DocumentStaging, ReadsSeeStagedWritesAndOnlyAKeptGenerationReachesTheFile) {
    TempFolder tmp;
    const auto file = tmp / "stair.helko";
    auto doc = wb::Document::Create(file, wb::UnitSystem::Metric, SmallCatalogs());
    const auto macro = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});

    host::ElementId kept = 0;
    {
        wb::sql::Transaction generation(wb::DocumentSql::Of(*doc));
        // Inside the open generation transaction, element writes are held in memory from this
        // point on.
        doc->BeginStaging();
        kept = doc->InsertElement(Plate());
        doc->AddToMacro(macro, kept);
        doc->AppendChange(kept, "OffsetPlate", nlohmann::json::array({0.0, -5.0, 0, 0.0}));

        EXPECT_EQ(doc->ElementOp(kept), "CreatePlate");
        const auto seen = doc->Element(kept);
        ASSERT_TRUE(seen);
        // AddToMacro has set the recorded value, and reads through the document already return it
        // even though nothing is written yet.
        EXPECT_EQ(seen->recorded, 1);
        EXPECT_EQ(seen->changes.size(), 1u);
        EXPECT_EQ(ElementRows(*doc), 0) << "nothing is written before the generation is kept";

        // Staged rows go into the transaction first, then the transaction commits them to the
        // file; the reverse order would commit nothing.
        doc->KeepStaged();
        generation.Commit();
    }
    EXPECT_EQ(ElementRows(*doc), 1);

    {
        wb::sql::Transaction generation(wb::DocumentSql::Of(*doc));
        doc->BeginStaging();
        const auto dropped = doc->InsertElement(Plate());
        doc->AppendChange(kept, "SetFamily", nlohmann::json::array({"Staircase"}));
        EXPECT_TRUE(doc->IsElement(dropped));
        // Discarded, and the transaction ends without Commit, so both the new plate and the
        // SetFamily change to the kept plate are gone; the reopened plate shows only OffsetPlate.
        doc->DropStaged();
    }  // rolled back
    doc.reset();

    auto reopened = wb::Document::Open(file);
    const auto elements = reopened->Elements();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].id, kept);
    EXPECT_EQ(elements[0].recorded, 1);
    EXPECT_EQ(elements[0].changes, nlohmann::json::parse(R"([{"args":[0.0,-5.0,0,0.0],"op":"OffsetPlate"}])"));
    EXPECT_EQ(reopened->RecordedElements(macro), std::vector<host::ElementId>{kept});
}

// Run both with staging and with immediate writes: a Step destroyed without Commit must undo only
// what was done inside it.
TEST(DocumentStaging, AStepLeftUncommittedTakesBackItsOwnWritesOnly) {
    auto doc = wb::Document::CreateInMemory(wb::UnitSystem::Metric);
    const auto macro = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    for (const bool staged : {true, false}) {
        SCOPED_TRACE(staged ? "staged" : "written at once");
        wb::sql::Transaction generation(wb::DocumentSql::Of(*doc));
        if (staged) doc->BeginStaging();
        const auto before = doc->InsertElement(Plate());
        host::ElementId inside = 0;
        {
            // Inside the Step: a new element, a change to the earlier element, and its addition to
            // the macro; all three are undone.
            wb::Document::Step step(*doc);
            inside = doc->InsertElement(Plate());
            doc->AppendChange(before, "OffsetPlate", nlohmann::json::array({1.0, 2.0, 0, 3.0}));
            doc->AddToMacro(macro, before);
        }  // not committed
        EXPECT_TRUE(doc->IsElement(before));
        EXPECT_FALSE(doc->IsElement(inside));
        const auto e = doc->Element(before);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->changes.empty());
        // The undone AddToMacro leaves no recorded value.
        EXPECT_FALSE(e->recorded.has_value());

        {
            wb::Document::Step step(*doc);
            doc->AddToMacro(macro, before);
            step.Commit();
        }
        // A committed Step keeps its AddToMacro.
        EXPECT_EQ(doc->Element(before)->recorded, 1);
        doc->KeepStaged();
        // Left uncommitted: the next round starts from an empty document again.
    }
}

// Preparing the same SQL text twice, one inside the other, gives two independent cursors, and a
// statement prepared after both are gone starts from the first row.
TEST(SqliteStatements, TheSameTextRunsNestedInsideItself) {
    wb::sql::Connection db(":memory:", wb::sql::Connection::Mode::Create);
    db.Execute("CREATE TABLE t(x INTEGER); INSERT INTO t VALUES(1), (2)");
    const std::string query = "SELECT x FROM t ORDER BY x";
    {
        auto outer = db.Prepare(query);
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), 1);
        {
            auto inner = db.Prepare(query);
            ASSERT_TRUE(inner.Step());
            EXPECT_EQ(inner.Int(0), 1) << "a nested use starts from the beginning";
        }
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), 2) << "and leaves the outer one where it was";
    }
    auto again = db.Prepare(query);
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.Int(0), 1) << "a statement handed out again starts afresh";
}

} // namespace
