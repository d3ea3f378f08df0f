// The dialog's command buttons under both protocols: OK, Apply, Close and Help.
#include "dialog_harness.h"

#include "component/ui/Toolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace helko::test {
namespace {

void Press(const char* button, QWidget* form = nullptr) { Ctl<QAbstractButton>(button, form)->click(); }

std::size_t ElementCount(TestHost& host) { return host.Dump()["elements"].size(); }

// Plain protocol: invalid data keep the modal dialog open with the message and the red list; fixed, OK closes it.
TEST(DialogCommands, PlainOkValidatesFirst) {
    TestHost host;
    host.points = {host::Point{0, 0, 0}, host::Point{0, 0, 3000}};
    bool stayedOpen = false, red = false;
    std::size_t before = 1;
    WhileModal(
        [&] {
            auto* name = Ctl<QComboBox>("cboStepName");
            name->setCurrentIndex(-1);
            Press("btnOK");
            stayedOpen = State().bFrmHelkoLoaded && Helko()->isVisible();
            red = ui::BackColor(name) == ui::kColorRed;
            before = ElementCount(host);
            name->setCurrentIndex(0);
            Press("btnOK");
        },
        [&] { host.runner->RunPlain("StrHelko4.StrHelkoCreate"); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(red);
    EXPECT_TRUE(host.SawMessage("Incorrect data."));
    EXPECT_EQ(before, 0u);
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_GT(ElementCount(host), 0u);
    FlushDeletes();
}

// Plain protocol: Apply generates and keeps the dialog; Close afterwards keeps that staircase and stores nothing more.
TEST(DialogCommands, PlainApplyThenClose) {
    TestHost host;
    host.points = {host::Point{0, 0, 0}, host::Point{0, 0, 3000}};
    nlohmann::json afterApply;
    bool openAfterApply = false;
    WhileModal(
        [&] {
            Press("btnApply");
            openAfterApply = Helko()->isVisible();
            afterApply = host.Dump();
            Press("btnClose");
        },
        [&] { host.runner->RunPlain("StrHelko4.StrHelkoCreate"); });
    EXPECT_TRUE(openAfterApply);
    EXPECT_FALSE(afterApply["elements"].empty());
    EXPECT_EQ(host.Dump(), afterApply);
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    FlushDeletes();
}

// Advanced protocol: OK only posts; the dialog closes when the host has run the command and it succeeded.
TEST(DialogCommands, AdvancedOkClosesAfterTheHostRanIt) {
    TestHost host;
    OpenDialog dialog(host);
    Press("btnOK");
    EXPECT_TRUE(State().bFrmHelkoLoaded);
    EXPECT_EQ(ElementCount(host), 0u);
    host.runner->RunEventLoopUntilFinished();
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_GT(ElementCount(host), 0u);
}

TEST(DialogCommands, AdvancedApplyKeepsTheDialog) {
    TestHost host;
    OpenDialog dialog(host);
    Press("btnApply");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(Helko()->isVisible());
    const auto afterApply = host.Dump();
    EXPECT_FALSE(afterApply["elements"].empty());
    Press("btnClose");
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_FALSE(State().objHelko);  // closing ended the advanced command
    EXPECT_EQ(host.Dump(), afterApply);
}

TEST(DialogCommands, HelpTopicOfThePage) {
    TestHost host;
    OpenDialog dialog(host);
    for (int page = 0; page < 4; ++page) {
        Ctl<QTabWidget>("MultiPage")->setCurrentIndex(page);
        Press("btnHelp");
        QTextBrowser* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browser = w->findChild<QTextBrowser*>(); browser && w->isVisible()) shown = browser;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->source().fileName().toStdString(), std::to_string(111 + page) + ".html");
    }
}

} // namespace
} // namespace helko::test
