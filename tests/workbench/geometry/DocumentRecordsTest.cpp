// Records read straight from a document equal the records read from its dump as helko dump prints it.
#include "GeneratedStaircases.h"
#include "tests/end-to-end/HelkoProcess.h"

#include "workbench/document/Document.h"
#include "workbench/records/DocumentRecords.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

namespace {

using wb::geometry::ModelRecords;

// Names the first difference, so a failure says which element or staircase drifted.
testing::AssertionResult SameRecords(const ModelRecords& fromDocument, const ModelRecords& fromDump) {
    // Returns at once when the records are equal; otherwise looks for the first difference, in
    // order.
    if (fromDocument == fromDump) return testing::AssertionSuccess();
    auto fail = testing::AssertionFailure();
    if (fromDocument.units != fromDump.units) return fail << "units differ";
    if (fromDocument.profiles != fromDump.profiles) return fail << "profiles differ";
    if (fromDocument.macros.size() != fromDump.macros.size())
        return fail << fromDocument.macros.size() << " macro objects against " << fromDump.macros.size();
    for (std::size_t i = 0; i < fromDocument.macros.size(); ++i)
        if (!(fromDocument.macros[i] == fromDump.macros[i])) return fail << "macro object " << fromDocument.macros[i].id << " differs";
    if (fromDocument.elements.size() != fromDump.elements.size())
        return fail << fromDocument.elements.size() << " elements against " << fromDump.elements.size();
    for (std::size_t i = 0; i < fromDocument.elements.size(); ++i)
        if (!(fromDocument.elements[i] == fromDump.elements[i]))
            return fail << "element " << fromDocument.elements[i].id << " (" << fromDocument.elements[i].op << ") differs";
    // Every checked part matches, so the difference lies in some other field.
    return fail << "the records differ";
}

// A variant name and the unit system its created document must report.
struct Case {
    const char* variant;
    wb::UnitSystem units;
};

// Prints the variant name, so failure messages name the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.variant; }

class ModelRecordsFromDocument : public testing::TestWithParam<Case> {};

TEST_P(ModelRecordsFromDocument, EqualTheRecordsOfTheDump) {
    const auto& variant = geometry_fixture::VariantNamed(GetParam().variant);
    const helko::e2e::Workspace ws;
    const std::string doc = ws.Path("records.helko");
    std::vector<std::string> create{"create", doc};
    create.insert(create.end(), variant.createArgs.begin(), variant.createArgs.end());
    // The config directory is inside the workspace, so the run does not depend on the user's own
    // settings.
    const auto made = helko::e2e::RunHelko(create, {}, {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()});
    ASSERT_EQ(made.code, 0) << made.err;

    const auto dumped = helko::e2e::RunHelko({"dump", doc});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    std::ostringstream dumpMessages, documentMessages;
    // One side parses the JSON printed by dump; the other reads the document directly, and
    // std::nullopt asks for the whole document.
    const ModelRecords fromDump = wb::geometry::ReadModelRecords(nlohmann::json::parse(dumped.out), dumpMessages);
    const auto document = wb::Document::Open(doc, wb::Document::Access::Read);
    const ModelRecords fromDocument = wb::geometry::ReadModelRecords(*document, std::nullopt, documentMessages);

    EXPECT_TRUE(SameRecords(fromDocument, fromDump));
    EXPECT_EQ(documentMessages.str(), "");
    EXPECT_EQ(dumpMessages.str(), "");

    // The staircase is all there: its railing with fitted rails, plates with holes, bolts, and every stored value.
    EXPECT_EQ(fromDocument.units, GetParam().units);
    ASSERT_EQ(fromDocument.macros.size(), 1u);
    const auto& macro = fromDocument.macros.front();
    // A full staircase stores many values; more than 50 texts shows that its stored values were
    // read, not just a few.
    EXPECT_GT(macro.texts.size(), 50u);
    EXPECT_FALSE(macro.numbers.empty());
    bool fitted = false, holed = false, bolted = false;
    for (const auto& e : fromDocument.elements) {
        fitted |= !e.fits.empty();
        if (const auto* p = std::get_if<wb::geometry::PlateRecord>(&e.data)) holed |= !p->holes.empty();
        bolted |= std::holds_alternative<wb::geometry::BoltsRecord>(e.data);
    }
    EXPECT_TRUE(fitted && holed && bolted) << "fits " << fitted << ", holes " << holed << ", bolts " << bolted;
    EXPECT_FALSE(fromDocument.profiles.empty());

    // One staircase read on its own, as helko export --object reads it.
    const auto one = helko::e2e::RunHelko({"dump", doc, "--object", std::to_string(macro.id)});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_TRUE(SameRecords(wb::geometry::ReadModelRecords(*document, macro.id, documentMessages),
                            wb::geometry::ReadModelRecords(nlohmann::json::parse(one.out), dumpMessages)));
    // An id far past the macro's own is expected to name nothing, and the read must throw instead
    // of returning empty records.
    EXPECT_THROW(wb::geometry::ReadModelRecords(*document, macro.id + 100000, documentMessages), wb::DocumentError);
}

// Each instance is named after its variant.
INSTANTIATE_TEST_SUITE_P(Made, ModelRecordsFromDocument,
                         testing::Values(Case{"default", wb::UnitSystem::Metric}, Case{"imperial", wb::UnitSystem::Imperial}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.variant); });

} // namespace
