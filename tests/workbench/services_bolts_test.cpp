// The railing bolt selector: catalogue lists, parameter text, combos in step, hole diameters, settings dialog.
#include "services_fixture.h"

#include "component/host/Host.h"
#include "workbench/common/BoltParams.h"
#include "workbench/common/BoltSelector.h"
#include "workbench/common/ServiceFactories.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Collects a combo's texts in order, so whole lists can be compared at once.
QStringList Items(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}

// The fixture session carries SmallCatalogs, and the selector is built from it; the combos are
// members passed to Init by address.
struct BoltFixture : svc::SessionFixture {
    QComboBox diameters, grades;
    std::shared_ptr<host::BoltSelector> bolts = wb::MakeBoltSelector(session);
};

TEST(ServicesBolts, InitFillsTheUnitSystemAndSelectsTheParameterText) {
    BoltFixture f;
    // The selector is not ready before Init.
    EXPECT_FALSE(f.bolts->Ready());
    // The text is semicolon-separated key=value pairs. units=mm selects the metric sizes 12 to 24
    // and grades 4.6, 8.8 and 10.9 of the small catalogue, and diameter and grade select 20 and
    // 8.8.
    f.bolts->Init(&f.diameters, &f.grades, "diameter=20;grade=8.8;hole=22;count=2;units=mm", nullptr, 0, 0, -11);
    EXPECT_TRUE(f.bolts->Ready());
    EXPECT_EQ(Items(f.diameters), QStringList({"12", "16", "20", "24"}));
    EXPECT_EQ(Items(f.grades), QStringList({"4.6", "8.8", "10.9"}));
    EXPECT_EQ(f.diameters.currentText(), "20");
    EXPECT_EQ(f.grades.currentText(), "8.8");
    EXPECT_EQ(f.bolts->Diameter(), 20);
    EXPECT_EQ(f.bolts->Grade(), "8.8");

    // No document and no text: the imperial default, as "MEASUREMENT" without value means imperial.
    f.bolts->Init(&f.diameters, &f.grades, "", nullptr, 0, 0, -11);
    // The small catalogue has only two imperial sizes, 0.5 and 0.625. The default chosen is 0.625
    // with grade A307.
    EXPECT_EQ(Items(f.diameters), QStringList({"0.5", "0.625"}));
    EXPECT_EQ(f.diameters.currentText(), "0.625");
    EXPECT_EQ(f.grades.currentText(), "A307");

    // Stored text that cannot be read falls back to the defaults instead of failing the dialog.
    f.bolts->Init(&f.diameters, &f.grades, "diameter=abc;grade=;units=mm;junk", nullptr, 0, 0, -11);
    // With an unreadable diameter and an empty grade, the metric defaults 16 and 4.6 are chosen,
    // and the stray "junk" part without '=' does not stop Init.
    EXPECT_EQ(f.diameters.currentText(), "16");
    EXPECT_EQ(f.grades.currentText(), "4.6");
}

TEST(ServicesBolts, CombosFollowPutsAndUserChoices) {
    BoltFixture f;
    f.bolts->Init(&f.diameters, &f.grades, "units=mm", nullptr, 0, 0, -11);
    int diameterSignals = 0;
    // Counts the diameter combo's text changes, so one put can be shown to raise exactly one
    // signal.
    QObject::connect(&f.diameters, &QComboBox::currentTextChanged, [&] { ++diameterSignals; });

    f.bolts->Diameter(24);
    f.bolts->Grade("10.9");
    EXPECT_EQ(f.diameters.currentText(), "24");
    EXPECT_EQ(f.grades.currentText(), "10.9");
    EXPECT_EQ(diameterSignals, 1);  // the dialog's change handler hears the put

    // A size outside the catalogue still shows as chosen.
    f.bolts->Diameter(27);
    EXPECT_EQ(f.diameters.currentText(), "27");

    // What the user picks in the combos is read back by the getters directly.
    f.diameters.setCurrentIndex(f.diameters.findText("12"));
    f.grades.setCurrentIndex(0);
    EXPECT_EQ(f.bolts->Diameter(), 12);
    EXPECT_EQ(f.bolts->Grade(), "4.6");

    // A zero diameter and an empty grade are refused with HostError.
    EXPECT_THROW(f.bolts->Diameter(0), host::HostError);
    EXPECT_THROW(f.bolts->Grade(""), host::HostError);
}

TEST(ServicesBolts, HoleDiameterFromCatalogueElseRule) {
    BoltFixture f;
    // Each case gives a bolt size, a measurement value and the expected hole. 20, 16, 24, 0.625
    // and 0.5 are in the small catalogue and take its hole. 22, 30 and 0.75 are not, so the rule
    // gives 24, 33 and 0.8125. An empty measurement still finds the imperial 0.5.
    const struct {
        double bolt;
        host::Variant measurement;
        double hole;
    } cases[] = {{20, 1, 22},    {16, 1, 18},          {22, 1, 24},         {30, 1, 33},
                 {24, 1, 26},    {0.625, 0, 0.6875},   {0.75, 0, 0.8125},   {0.5, host::Variant(), 0.5625}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(f.bolts->HoleDiameter(c.bolt, c.measurement), c.hole) << c.bolt;

    // The catalogue loaded from the default data folder must give the same hole, 22, for a size-20
    // bolt.
    auto shipped = std::make_shared<wb::Session>();
    shipped->catalogs = wb::Catalogs::Load(wb::Catalogs::DefaultDataDir());
    EXPECT_DOUBLE_EQ(wb::MakeBoltSelector(shipped)->HoleDiameter(20, 1), 22);
}

TEST(ServicesBolts, SettingsDialogChangesTheSelection) {
    BoltFixture f;
    f.bolts->Init(&f.diameters, &f.grades, "units=mm", nullptr, 0, 0, -11);
    // The zero timer fires inside ShowSettings' modal loop, so the dialog is the active modal
    // widget by then.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* d = dialog->findChild<QComboBox*>("cboDiameter");
        auto* g = dialog->findChild<QComboBox*>("cboGrade");
        auto* l = dialog->findChild<QComboBox*>("cboLength");
        // The diameter combo's items carry the numeric size as data, so 20 is found by value.
        d->setCurrentIndex(d->findData(20.0));
        g->setCurrentText("8.8");
        l->setCurrentIndex(l->findText("60"));
        dialog->accept();
    });
    f.bolts->ShowSettings();
    EXPECT_EQ(f.diameters.currentText(), "20");
    EXPECT_EQ(f.grades.currentText(), "8.8");
    // ParamText belongs to the concrete class only. Parsing it shows the hole, 22, taken from the
    // catalogue and the length, 60, picked in the dialog.
    auto* concrete = dynamic_cast<wb::WbBoltSelector*>(f.bolts.get());
    ASSERT_NE(concrete, nullptr);
    const auto p = wb::ParseBoltParams(concrete->ParamText());
    EXPECT_EQ(p.diameter, 20);
    EXPECT_EQ(p.hole, 22);
    EXPECT_EQ(p.length, 60);
    EXPECT_EQ(p.units, wb::UnitSystem::Metric);

    // Cancel keeps what was chosen.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // Closing instead of accepting leaves the diameter at 20.
    f.bolts->ShowSettings();
    EXPECT_EQ(f.bolts->Diameter(), 20);
}

} // namespace
