// The window's Check as a person uses it: select a staircase, pick a code, read every rule; the same verdicts as
// helko check --json gives for the document the window holds.
#include "StudioFixture.h"

#include "workbench/studio/CheckDialog.h"
#include "workbench/studio/ModelTree.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>

namespace studio_test {
namespace {

using namespace wb::studio;
using json = nlohmann::json;

TEST_F(StudioTest, CheckShowsEveryRuleAsHelkoCheckReportsIt) {
    const auto doc = MakeRailedStaircase("checked.helko");
    auto& w = Show(doc);
    EXPECT_FALSE(w.Action("actionCheck")->isEnabled()) << "Check wants a staircase first";
    ASSERT_EQ(w.Scene().Staircases().size(), 1u);
    const int staircase = w.Scene().Staircases().front();
    w.Tree()->setCurrentItem(w.Tree()->Find(ModelTree::StaircaseLevel, staircase));
    ASSERT_TRUE(WaitFor([&] { return w.SelectedStaircase() == staircase; }));
    ASSERT_TRUE(w.Action("actionCheck")->isEnabled());
    w.Action("actionCheck")->trigger();
    auto* dialog = w.findChild<CheckDialog*>("checkDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
    auto* codes = dialog->findChild<QComboBox*>("cboCheckCode");
    auto* table = dialog->findChild<QTableWidget*>("tblCheckRules");
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(table, nullptr);
    // Codes with classes are offered class by class, as helko check names them.
    EXPECT_GE(codes->findText("din18065-residential"), 0);
    EXPECT_EQ(codes->findText("din18065"), -1);

    int failing = 0;
    for (const char* code : {"comfort", "ibc", "din18065-residential", "bs5395-2-a"}) {
        SCOPED_TRACE(code);
        ASSERT_GE(codes->findText(code), 0);
        codes->setCurrentIndex(codes->findText(code));
        // The window holds the document open while helko reads it beside it.
        const auto cli = helko::e2e::RunHelko(
            {"check", doc, "--object", std::to_string(staircase), "--code", code, "--json"}, {},
            {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()});
        ASSERT_LE(cli.code, 1) << cli.err;
        const json report = json::parse(cli.out);
        ASSERT_EQ(report["staircases"].size(), 1u);
        const auto& rules = report["staircases"][0]["rules"];
        ASSERT_EQ(table->rowCount(), static_cast<int>(rules.size()));
        EXPECT_EQ(dialog->Result().ok(), report["staircases"][0]["pass"].get<bool>());
        for (int row = 0; row < table->rowCount(); ++row) {
            const auto& rule = rules[row];
            const auto cell = [&](int column) { return table->item(row, column)->text().toStdString(); };
            const auto number = [&](int column) { return table->item(row, column)->text().toDouble(); };
            SCOPED_TRACE(rule.dump());
            EXPECT_EQ(cell(0), rule["rule"].get<std::string>());
            EXPECT_EQ(cell(1), rule["clause"].get<std::string>());
            EXPECT_DOUBLE_EQ(number(2), rule["value"].get<double>());
            for (const auto& [column, key] : {std::pair{3, "min"}, std::pair{4, "max"}}) {
                if (rule[key].is_null()) EXPECT_EQ(cell(column), "");
                else EXPECT_DOUBLE_EQ(number(column), rule[key].get<double>());
            }
            EXPECT_EQ(cell(5), rule["unit"].get<std::string>());
            const bool pass = rule["pass"].get<bool>();
            EXPECT_EQ(cell(6), pass ? "pass" : "FAIL");
            EXPECT_EQ(cell(7), rule["note"].get<std::string>());
            // A failing rule is marked across its row, not only by the word.
            const QColor background = table->item(row, 0)->background().color();
            EXPECT_EQ(background.red() > background.green() + 20, !pass) << background.name().toStdString();
            failing += !pass;
        }
    }
    EXPECT_GT(failing, 0) << "the default staircase fails some rule, so the marking is seen";
}

} // namespace
} // namespace studio_test
