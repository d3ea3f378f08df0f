// The base-plate and railing panels: groups switched by their check boxes, rail distances kept adding up.
#include "dialog_harness.h"

#include "component/ui/Toolkit.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace helko::test {
namespace {

bool IsOn(const char* control) {
    QWidget* w = Ctl(control);
    const bool coloured = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
    if (coloured && ui::BackColor(w) != (w->isEnabled() ? ui::kColorWindow : ui::kColorGrey)) {
        ADD_FAILURE() << control << " has a colour that does not match its state";
    }
    return w->isEnabled();
}

// Height 1200, lower distance 200, distances 500 500: whichever is typed, the others follow.
TEST(RailPanel, DistancesAddUpToTheHeight) {
    struct Row {
        const char* control;
        const char* typed;
        const char* dists;
        const char* lowDist;
    };
    const Row rows[] = {{"txtRailingHeight", "1000", "500 300 ", "200"},
                        {"txtRailLowDist", "300", "500 400 ", "300"},
                        {"txtRailDists", "400 400", "400 400", "400"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        TestHost host;
        OpenDialog dialog(host);
        Type("chkGenRailing", "1");
        ASSERT_EQ(TextOf("txtRailDists"), "500 500");
        Type(r.control, r.typed);
        EXPECT_EQ(TextOf("txtRailDists"), r.dists);
        EXPECT_EQ(TextOf("txtRailLowDist"), r.lowDist);
    }
}

TEST(RailPanel, MiddleAndLowerRailGroups) {
    TestHost host;
    OpenDialog dialog(host);
    // Unchecked railing: the whole group is grey, but for its own box and the profile frame's picture buttons.
    for (const char* c : {"cboPostsProfile", "cboHandrailFamily", "chkLowerRail", "txtRailDists", "txtRailingHeight",
                          "txtPostsNumSteps", "chkPostLast", "CommandButton3", "cboRailingMat", "spnPostsNum"})
        EXPECT_FALSE(IsOn(c)) << c;
    for (const char* c : {"chkGenRailing", "CommandButton1", "CommandButton2"}) EXPECT_TRUE(IsOn(c)) << c;

    Type("chkGenRailing", "1");
    EXPECT_TRUE(IsOn("txtRailingHeight"));
    EXPECT_TRUE(IsOn("CommandButton3"));

    struct Row {
        const char* dists;
        const char* lowerRail;
        bool middle, lower;
    };
    const Row rows[] = {{"900", "1", false, true}, {"900", "0", true, true}, {"500 400", "1", true, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.dists) + " lower " + r.lowerRail);
        Type("txtRailDists", r.dists);
        if (TextOf("chkLowerRail") != r.lowerRail) Type("chkLowerRail", r.lowerRail);
        EXPECT_EQ(IsOn("chkMiddleRail"), r.middle);
        EXPECT_EQ(IsOn("cboMiddleRailProfile"), r.middle);
        EXPECT_EQ(IsOn("cboLowerRailFamily"), r.lower);
    }
    // No distance at all switches both rails off, whatever the lower-rail box says.
    Ctl<QLineEdit>("txtRailDists")->setText("");
    ui::FrmHelko().RefrRailControlls();
    EXPECT_FALSE(IsOn("chkMiddleRail"));
    EXPECT_FALSE(IsOn("chkLowerRail"));
}

TEST(BasePlatePanel, GenerateBoxSwitchesTheNineControls) {
    TestHost host;
    OpenDialog dialog(host);
    const char* group[] = {"txtBasePlateWidth", "txtHolesGaugeHor", "txtBasePlateHeight", "txtHolesGaugeVer",
                           "txtWeldThick", "cboWeldType", "txtBasePlateHolesDiam", "cboBasePlateThick",
                           "cboBasePlateMat"};
    for (const char* c : group) EXPECT_TRUE(IsOn(c)) << c;
    Type("chkGenBasePlate", "0");
    for (const char* c : group) EXPECT_FALSE(IsOn(c)) << c;
    Type("chkGenBasePlate", "1");
    for (const char* c : group) EXPECT_TRUE(IsOn(c)) << c;
}

// The sketch of the step distribution follows "Last step on upper level" at once, even while a template loads.
TEST(StepsPanel, LastStepSketch) {
    TestHost host;
    OpenDialog dialog(host);
    ui::FrmHelko().Flags->Open(false);
    Type("chkLevLastStep", "0");
    EXPECT_TRUE(Ctl("Image1")->isHidden());
    EXPECT_FALSE(Ctl("Image3")->isHidden());
    ui::FrmHelko().Flags->Open(true);
    Type("chkLevLastStep", "1");
    EXPECT_FALSE(Ctl("Image1")->isHidden());
    EXPECT_TRUE(Ctl("Image3")->isHidden());
}

} // namespace
} // namespace helko::test
