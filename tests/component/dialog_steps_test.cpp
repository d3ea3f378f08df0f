// Step and profile selection: step databases and names, radii in the drawing's units, the step angle, profile lists.
#include "dialog_harness.h"

#include "component/ui/Toolkit.h"

#include <QComboBox>
#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>

namespace helko::test {
namespace {

double Num(std::shared_ptr<host::ParamCtrl> ClHelko::*param) { return (State().objHelko.get()->*param)->Number(); }

TEST(StepSelection, RadiusInTheDrawingUnits) {
    struct Row {
        wb::UnitSystem units;
        const char* database;
        const char* step;
        const char* radius;
        const char* diameter;
    };
    const Row rows[] = {
        {wb::UnitSystem::Imperial, "Checker plate treads (mm)", "CP 1000 / 25.7", "39.37", "78.74"},
        {wb::UnitSystem::Metric, "Checker plate treads (in)", "CP 40in / 22.5", "1016", "2032"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        TestHost host(r.units);
        OpenDialog dialog(host, r.units == wb::UnitSystem::Metric ? 3000 : 120);
        Type("cboStepDatabase", r.database);
        Type("cboStepName", r.step);
        EXPECT_EQ(TextOf("txtInfStepRadius"), r.radius);
        EXPECT_EQ(TextOf("txtInfStrCaseDiam"), r.diameter);
    }
}

// "a" written with a comma or a point reads the same whatever the user's decimal separator.
TEST(StepSelection, StepAngleWithEitherDecimalMark) {
    for (const auto language : {QLocale::English, QLocale::German}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        QLocale::setDefault(QLocale(language));
        TestHost host;
        OpenDialog dialog(host);
        Type("cboStepDatabase", "Checker plate treads (mm)");
        for (const auto& [step, angle] : {std::pair("CP 800 / 22.5", 22.5), std::pair("CP 1000 / 25.7", 25.7),
                                          std::pair("CP 900 / 22.5", 22.5)}) {
            Type("cboStepName", step);
            EXPECT_DOUBLE_EQ(Num(&ClHelko::ctInfStepAngle), angle) << step;
        }
    }
    QLocale::setDefault(QLocale::c());
}

// Another database: its first step is chosen, the angle between steps becomes that step's angle and is free,
// and the base angles are recomputed so that the angles still close whole turns.
TEST(StepSelection, NewDatabaseSpreadsItsFirstStep) {
    TestHost host;
    OpenDialog dialog(host);
    const double before = Num(&ClHelko::ctSumTotRotAng) + Num(&ClHelko::ctBaseAngleFirstStep) +
                          Num(&ClHelko::ctBaseAngleLastStep);
    Type("cboStepDatabase", "Checker plate treads (in)");
    EXPECT_EQ(TextOf("cboStepName"), "CP 24in / 30");
    EXPECT_DOUBLE_EQ(Num(&ClHelko::ctStepsAngleDiff), 30);
    EXPECT_EQ(TextOf("chkLock2"), "1");
    EXPECT_EQ(ui::BackColor(Ctl("txtStepsAngleDiff")), ui::kColorWindow);
    const double after = Num(&ClHelko::ctSumTotRotAng) + Num(&ClHelko::ctBaseAngleFirstStep) +
                         Num(&ClHelko::ctBaseAngleLastStep);
    EXPECT_NEAR(std::remainder(after - before, 360.0), 0, 1e-9);
}

TEST(StepSelection, ProfileRefillKeepsTheChoice) {
    TestHost host;
    OpenDialog dialog(host);
    auto* list = Ctl<QComboBox>("cboConstTubeProf");
    ASSERT_GT(list->count(), 1);
    list->setCurrentIndex(1);
    const QString chosen = list->currentText();
    ui::FrmHelko().SecUpdate(list);
    EXPECT_EQ(list->currentText(), chosen);
    for (int i = 0; i < list->count(); ++i) EXPECT_TRUE(list->itemText(i).startsWith("CHS") || list->itemText(i).contains("PIPE")) << list->itemText(i).toStdString();
}

} // namespace
} // namespace helko::test
