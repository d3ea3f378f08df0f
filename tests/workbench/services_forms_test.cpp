// Form services, caption translation and the help window, on the offscreen platform.
#include "services_fixture.h"

#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/dialogs/HelpWindow.h"
#include "workbench/dialogs/ManagerDialogs.h"
#include "workbench/faults/FaultPlan.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "workbench/document/Document.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace {

using host::Variant;

// Turns a list Variant into doubles so that it compares with a plain vector.
std::vector<double> Numbers(const Variant& v) {
    std::vector<double> out;
    for (const auto& e : v.List()) out.push_back(e.ToNumber());
    return out;
}

TEST(ServicesForms, ThicknessListFollowsMeasurement) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    const std::vector<double> metric{8, 10, 12}, imperial{0.25, 0.375, 0.5};
    const struct {
        const char* label;
        Variant measurement;
        std::vector<double> expected;
    } cases[] = {{"one", Variant(1), metric},          {"text number", Variant("25.4"), metric},
                 {"zero", Variant(0), imperial},       {"empty", Variant(), imperial},
                 {"not a number", Variant("mm"), imperial}};
    // As the cases show, 1 and the text "25.4" both select the metric thicknesses, while 0, empty
    // and the non-numeric "mm" give the imperial ones.
    for (const auto& c : cases) {
        Variant out;
        forms->GetThicknessList(out, c.measurement, true);
        EXPECT_EQ(Numbers(out), c.expected) << c.label;
    }
}

TEST(ServicesForms, StepDatabasesOfTheCategoryInCatalogueOrder) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    Variant descriptions;
    // Only the two databases of category "Helko" come back, in catalogue order (helko_b before
    // helko_a), with their descriptions in matching order.
    const Variant files = forms->GetUserObjectDatabases("Helko", descriptions);
    EXPECT_EQ(files, Variant(std::vector<Variant>{"helko_b.db", "helko_a.db"}));
    EXPECT_EQ(descriptions, Variant(std::vector<Variant>{"Grating steps", "Chequer plate steps"}));

    // With no match the descriptions become an empty list; the return value is not checked here.
    forms->GetUserObjectDatabases("Nothing", descriptions);
    EXPECT_TRUE(descriptions.List().empty());
}

TEST(ServicesForms, FamilyCombosKeepTheChoiceWhenRefilled) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    QComboBox a, b;
    // Both combos get the two "Profile" families, Columns then Railings.
    forms->FillFamilyCombos({&a, &b}, "Profile");
    ASSERT_EQ(a.count(), 2);
    EXPECT_EQ(b.itemText(1), "Railings");
    a.setCurrentIndex(1);
    // Refilling keeps the chosen text when it is still offered.
    forms->FillFamilyCombos({&a}, "Profile");
    EXPECT_EQ(a.currentText(), "Railings");
    // Another category replaces the items entirely, leaving only Stairs.
    forms->FillFamilyCombos({&a}, "Additional Elements");
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(a.itemText(0), "Stairs");
}

TEST(ServicesForms, FamilyManagerChangesWhatTheCombosOffer) {
    svc::SessionFixture f;
    // The family manager works on the document's families, so the session needs one.
    f.session->document = wb::Document::CreateInMemory(wb::UnitSystem::Metric, f.session->catalogs);
    // Installing sets session->manageFamilies, which opens the dialog modally when called.
    wb::InstallManagerDialogs(f.session);
    ASSERT_TRUE(f.session->manageFamilies);
    // The zero timer runs inside that modal loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<wb::FamilyManagerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Add("Handrails", "Profile"));
        EXPECT_FALSE(d->Add("Handrails", "Profile"));  // names are unique
        // A category the catalogue does not have is refused.
        EXPECT_FALSE(d->Add("Odd", "No such category"));
        EXPECT_TRUE(d->Rename("Columns", "Tubes"));
        EXPECT_TRUE(d->Remove("Railings"));
        d->accept();
    });
    f.session->manageFamilies();
    QComboBox box;
    wb::MakeFormServices(f.session)->FillFamilyCombos({&box}, "Profile");
    QStringList offered;
    for (int i = 0; i < box.count(); ++i) offered << box.itemText(i);
    // Sorted, because the order of the refilled combo is not what is checked.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"Handrails", "Tubes"}));
    // The change is the model's: it is kept in the document.
    const auto kept = f.session->document->Families();
    // The renamed family is read back from the document itself.
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const auto& fam) { return fam.name == "Tubes"; }));
}

TEST(ServicesForms, GetPointAsksThePointSourceAndFailsByPlan) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    // With no pointSource set in the session, GetPoint returns an empty optional.
    EXPECT_FALSE(forms->GetPoint("Specify point on upper level :").has_value());

    std::string asked;
    // The callback receives the prompt unchanged and its point is returned as it is.
    f.session->pointSource = [&](const std::string& prompt) -> host::OptPoint {
        asked = prompt;
        return host::Point{1, 2, 3};
    };
    EXPECT_EQ(forms->GetPoint("lower"), (host::OptPoint{host::Point{1, 2, 3}}));
    EXPECT_EQ(asked, "lower");

    // The FaultPlan instance is shared by the whole process, so it is cleared straight after use
    // to keep later tests unaffected.
    wb::FaultPlan::Instance().FailOn("FormServices.GetPoint", 0);
    EXPECT_THROW(forms->GetPoint("lower"), host::HostError);
    wb::FaultPlan::Instance().Clear();
}

// Escape reaches the application the way a key press at the prompt does.
void PressEscape() {
    // When no widget has focus, the first top-level widget receives the key instead.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::topLevelWidgets().value(0);
    QTest::keyClick(target, Qt::Key_Escape);
}

TEST(ServicesForms, PlainHideKeepsTheModalLoopUntilEscape) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    QDialog dialog;
    auto* hide = new QPushButton("Hide", &dialog);
    bool hiddenWhileWaiting = true, returnedAfterEscape = false;
    // The handler runs inside the dialog's exec loop. HideForPicking with false blocks until
    // Escape, so the Escape is queued on a zero timer before the call.
    QObject::connect(hide, &QPushButton::clicked, [&] {
        QTimer::singleShot(0, [&] {
            hiddenWhileWaiting = !dialog.isVisible();
            PressEscape();
        });
        forms->HideForPicking(&dialog, "Press Escape to return", false);
        returnedAfterEscape = true;
        // Still inside the modal loop: visible again, and closing it ends exec normally.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(dialog.isVisible());
            dialog.accept();
        });
    });
    // The click is queued so that it runs only once exec has started.
    QTimer::singleShot(0, hide, &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(hiddenWhileWaiting);
    EXPECT_TRUE(returnedAfterEscape);
    // The prompt is written to the session output exactly once.
    EXPECT_EQ(f.output, std::vector<std::string>{"Press Escape to return"});
}

TEST(ServicesForms, AdvancedHideReturnsAtOnceAndEscapeBringsTheFormBack) {
    svc::SessionFixture f;
    auto forms = wb::MakeFormServices(f.session);
    QDialog dialog;
    // ShowModeless shows the dialog without blocking.
    forms->ShowModeless(&dialog);
    ASSERT_TRUE(dialog.isVisible());
    // With true the call returns at once, leaving the form hidden.
    forms->HideForPicking(&dialog, "pick", true);
    EXPECT_FALSE(dialog.isVisible());
    // A key other than Escape leaves the form hidden.
    QTest::keyClick(QApplication::topLevelWidgets().value(0), Qt::Key_A);
    EXPECT_FALSE(dialog.isVisible());
    PressEscape();
    EXPECT_TRUE(dialog.isVisible());
}

// Sets HELKO_LANG, or unsets it for null, for one scope; the destructor always unsets it, so a
// case's language never reaches the next one.
struct Lang {
    explicit Lang(const char* value) {
        if (value) setenv("HELKO_LANG", value, 1);
        else unsetenv("HELKO_LANG");
    }
    ~Lang() { unsetenv("HELKO_LANG"); }
};

struct SmallForm {
    QWidget form;
    QLabel* label = new QLabel("Incorrect data.", &form);
    QGroupBox* frame = new QGroupBox("Direction", &form);
    QPushButton* help = new QPushButton("Help", &form);
    QPushButton* kept = new QPushButton("Help", &form);
    QTabWidget* pages = new QTabWidget(&form);
    SmallForm() {
        form.setWindowTitle("Spiral staircase");
        // The "NO LANG" tag keeps this button out of translation, so its text stays "Help".
        kept->setProperty("Tag", "NO LANG");
        pages->addTab(new QWidget, "General");
        pages->addTab(new QWidget, "Railing");
    }
};

TEST(ServicesTranslator, GermanCaptionsExceptNoLang) {
    svc::App();
    // The translator is built without a session.
    auto translator = wb::MakeTranslator(nullptr);
    {
        Lang de("de");
        SmallForm s;
        // Here TranslateForm returns its fourth argument, "x", unchanged.
        EXPECT_EQ(translator->TranslateForm("StrHelko", &s.form, "FrmHelko", "x", "DELM"), "x");
        EXPECT_EQ(s.form.windowTitle(), "Wendeltreppe");
        EXPECT_EQ(s.frame->title(), "Drehrichtung");
        EXPECT_EQ(s.help->text(), "Hilfe");
        EXPECT_EQ(s.kept->text(), "Help");
        EXPECT_EQ(s.pages->tabText(0), "Allgemein");
        EXPECT_EQ(s.pages->tabText(1), "Geländer");
        // Another form's captions are looked up in that form's own context.
        EXPECT_EQ(s.label->text(), "Incorrect data.");
        // With the context "FrmErrors" the label, untouched under "FrmHelko", is translated.
        translator->TranslateForm("StrHelko", &s.form, "FrmErrors", "", "DELM");
        EXPECT_EQ(s.label->text(), "Ungültige Daten.");
    }
    // Unset, "en" and the unknown "xx" all leave the English captions.
    for (const char* lang : {static_cast<const char*>(nullptr), "en", "xx"}) {
        Lang l(lang);
        SmallForm s;
        translator->TranslateForm("StrHelko", &s.form, "FrmHelko", "", "DELM");
        EXPECT_EQ(s.form.windowTitle(), "Spiral staircase") << (lang ? lang : "unset");
        EXPECT_EQ(s.help->text(), "Help");
    }
}

TEST(ServicesHelp, TopicsOpenInOneWindowAndUnknownOnesAreReported) {
    svc::SessionFixture f;
    // Topic 113 opens the help window titled "Base plate"; topic 114 reuses the same window.
    wb::ShowHelpTopic(f.session, 0, 113);
    auto windows = QApplication::topLevelWidgets();
    auto help = std::find_if(windows.begin(), windows.end(),
                             [](QWidget* w) { return w->objectName() == "HelpWindow" && w->isVisible(); });
    ASSERT_NE(help, windows.end());
    EXPECT_EQ((*help)->windowTitle(), "Base plate");
    wb::ShowHelpTopic(f.session, 0, 114);
    EXPECT_EQ((*help)->windowTitle(), "Railing");
    EXPECT_TRUE(f.output.empty());

    // The unknown topic 999 throws nothing and writes one output line naming the number.
    wb::ShowHelpTopic(f.session, 0, 999);
    ASSERT_EQ(f.output.size(), 1u);
    EXPECT_NE(f.output[0].find("999"), std::string::npos);
    (*help)->close();
}

} // namespace
