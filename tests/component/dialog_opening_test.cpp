// Opening of the staircase dialog: binding per unit system, filled lists, position, pictures and tags.
#include "dialog_harness.h"

#include "component/ui/Toolkit.h"
#include "workbench/common/ParamCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace helko::test {
namespace {

std::string UnitOf(const std::shared_ptr<host::ParamCtrl>& p) {
    auto* wbParam = dynamic_cast<wb::WbParamCtrl*>(p.get());
    return wbParam ? wbParam->UnitLabel() : "<not a workbench parameter>";
}

// Defaults with their decimals as the controls show them, and unit labels, in both unit systems.
TEST(HelkoOpening, BindingPerUnitSystem) {
    struct Row {
        const char* control;
        const char* metric;
        const char* imperial;
    };
    const Row rows[] = {
        {"txtConstTubeExt", "1200", "48.00"},     {"txtRailingHeight", "1200", "48.00"},
        {"txtRailDists", "500 500", "20 20"},      {"txtBasePlateWidth", "350", "14.00"},
        {"txtBasePlateHeight", "350", "14.00"},    {"txtWeldThick", "4", "0.20"},
        {"txtBasePlateHolesDiam", "18", "0.70"},   {"cboBasePlateThick", "10", "0.5000"},
        {"txtHandrailPostWeldTh", "3", "0.15"},    {"txtRailLowDist", "200", "8.00"},
        {"txtPostsNumSteps", "4", "4"},            {"chkLevLastStep", "1", "1"},
        {"chkLock2", "1", "1"},                    {"chkLock1", "0", "0"},
        {"optDirRight", "1", "1"},                 {"chkGenBasePlate", "1", "1"},
        {"chkGenRailing", "0", "0"},               {"chkLowerRail", "1", "1"},
    };
    for (const auto units : {wb::UnitSystem::Metric, wb::UnitSystem::Imperial}) {
        const bool metric = units == wb::UnitSystem::Metric;
        SCOPED_TRACE(metric ? "metric" : "imperial");
        TestHost host(units);
        OpenDialog dialog(host, metric ? 3000 : 120);
        for (const auto& row : rows) EXPECT_EQ(TextOf(row.control), metric ? row.metric : row.imperial) << row.control;

        // The rise per step carries two more decimals than the lengths.
        const std::string rise = TextOf("txtInfStepsLevelDiff");
        EXPECT_EQ(rise.size() - rise.find('.') - 1, metric ? 2u : 4u) << rise;

        auto& hk = *State().objHelko;
        const std::string len = metric ? "mm" : "in";
        for (const auto* p : {&hk.ctConstTubeExt, &hk.ctInfStepsLevelDiff, &hk.ctRailDists, &hk.ctBasePlateThick})
            EXPECT_EQ(UnitOf(*p), len);
        for (const auto* p : {&hk.ctBaseAngleFirstStep, &hk.ctStepsAngleDiff, &hk.ctNumOfCoils, &hk.ctSumTotRotAng})
            EXPECT_EQ(UnitOf(*p), "***");
        for (const auto* p : {&hk.ctPostsNumSteps, &hk.ctPostsNumStepsFirst, &hk.ctPostLast}) EXPECT_EQ(UnitOf(*p), "");
    }
}

// The railing connection dialog is bound with the staircase dialog; its bolt follows the bolt catalogue.
TEST(HelkoOpening, RailingConnectionBindingImperial) {
    TestHost host(wb::UnitSystem::Imperial);
    OpenDialog dialog(host, 120);
    const std::pair<const char*, const char*> rows[] = {
        {"cboPlateThick", "0.5000"}, {"txtUpperPointOffset", "0.00"}, {"txtPlateHeight", "2.00"},
        {"txtBoltsLoc", "1.00"},     {"txtPostExt", "2.00"},          {"txtBoltsDist", "4.00"},
        {"txtPlateLength", "6.00"},  {"txtWeldThick", "0.15"},        {"txtHolesDiam", "0.5625"},
        {"cboBoltsDiam", "0.5"}};
    for (const auto& [control, text] : rows) EXPECT_EQ(TextOf(control, Railing()), text) << control;
    EXPECT_EQ(UnitOf(State().objRailingConn->ctPlateLength), "in");
}

TEST(HelkoOpening, ListsPagesPicturesAndTags) {
    TestHost host;
    OpenDialog dialog(host);
    EXPECT_TRUE(Helko()->isVisible());
    EXPECT_EQ(Ctl<QTabWidget>("MultiPage")->currentIndex(), 0);
    EXPECT_EQ(Helko()->windowTitle().toStdString(), "Spiral staircase");

    // A new staircase opens with a profile, a family, a step database and a step name chosen.
    for (const char* list : {"cboConstTubeProf", "cboPostsProfile", "cboHandrailProfile", "cboMiddleRailProfile",
                             "cboLowerRailProfile", "cboConstTubeFam", "cboPostsFamily", "cboStepDatabase",
                             "cboStepName", "cboStepFam"}) {
        auto* combo = Ctl<QComboBox>(list);
        EXPECT_GT(combo->count(), 0) << list;
        EXPECT_FALSE(combo->currentText().isEmpty()) << list;
    }
    for (const char* list : {"cboBaseAngleFirstStep", "cboBaseAngleLastStep"}) {
        auto* combo = Ctl<QComboBox>(list);
        ASSERT_EQ(combo->count(), 4);
        EXPECT_TRUE(combo->isEditable());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(combo->itemText(i).toInt(), 90 * i);
    }
    EXPECT_GT(Ctl<QComboBox>("cboWeldType")->count(), 0);
    EXPECT_GT(Ctl<QComboBox>("cboBasePlateThick")->count(), 0);

    // Exactly one sketch of each pair is shown, and every sketch has its picture.
    EXPECT_NE(Ctl("imgGeneral_02a")->isHidden(), Ctl("imgGeneral_02b")->isHidden());
    EXPECT_FALSE(Ctl("Image1")->isHidden());
    EXPECT_TRUE(Ctl("Image3")->isHidden());
    for (const char* picture : {"imgGeneral_01", "imgGeneral_02a", "imgSteps_03", "Image1", "imgBasePlate_01", "Image2"})
        EXPECT_FALSE(Ctl<QLabel>(picture)->pixmap().isNull()) << picture;

    for (const char* control : {"DB_btn", "btnConstTubeMenProfiles", "btnConstTubeMenFamilies", "btnStepMenFamilies",
                                "CommandButton1", "CommandButton2"})
        EXPECT_EQ(ui::Tag(Ctl(control)).toStdString(), "NO LANG") << control;
    EXPECT_FALSE(Ctl("SpinButton1")->isVisibleTo(Helko()));
}

// The limits of the angles: a base angle from 0 up to but not 360, an angle between steps above 0 and below 360.
TEST(HelkoOpening, AngleLimits) {
    TestHost host;
    OpenDialog dialog(host);
    auto& hk = *State().objHelko;
    struct Row {
        const char* control;
        const char* lock;  // a user frees the field with its lock box before typing
        std::shared_ptr<host::ParamCtrl>* param;
        const char* text;
        bool valid;
    };
    const Row rows[] = {{"cboBaseAngleFirstStep", "chkLock3", &hk.ctBaseAngleFirstStep, "0", true},
                        {"cboBaseAngleFirstStep", "chkLock3", &hk.ctBaseAngleFirstStep, "360", false},
                        {"cboBaseAngleLastStep", "chkLock1", &hk.ctBaseAngleLastStep, "359", true},
                        {"cboBaseAngleLastStep", "chkLock1", &hk.ctBaseAngleLastStep, "360", false},
                        {"txtStepsAngleDiff", "chkLock2", &hk.ctStepsAngleDiff, "0", false},
                        {"txtStepsAngleDiff", "chkLock2", &hk.ctStepsAngleDiff, "360", false},
                        {"txtStepsAngleDiff", "chkLock2", &hk.ctStepsAngleDiff, "30", true}};
    for (const auto& row : rows) {
        Type(row.lock, "1");
        Type(row.control, row.text);
        EXPECT_EQ((*row.param)->IsValid(false), row.valid) << row.control << " " << row.text;
    }
}

// First opening at 200, 200 points; a moved dialog opens where it was closed (to the pixel).
TEST(HelkoOpening, PositionRemembered) {
    TestHost host;
    const double pixel = ui::PixelsToPoints(nullptr, 1);
    {
        OpenDialog dialog(host);
        EXPECT_NEAR(ui::PixelsToPoints(Helko(), Helko()->x()), 200, pixel);
        EXPECT_NEAR(ui::PixelsToPoints(Helko(), Helko()->y()), 200, pixel);
        Helko()->move(ui::PointsToPixels(Helko(), 150), ui::PointsToPixels(Helko(), 90));
    }
    OpenDialog again(host);
    EXPECT_NEAR(ui::PixelsToPoints(Helko(), Helko()->x()), 150, pixel);
    EXPECT_NEAR(ui::PixelsToPoints(Helko(), Helko()->y()), 90, pixel);
}

} // namespace
} // namespace helko::test
