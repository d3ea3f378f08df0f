// Parameter lists and sets, and last-used values kept per user: binding, transfer, validation, storage.
#include "params_test_support.h"

#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using host::HostError;
using host::Variant;

// The bolt selector's two settings, enough for storing and loading object settings.
struct BoltSettings : host::BoltSelector {
    // Fields that the setters write and the getters return, so a save followed by a load can be
    // checked on plain values.
    double diameter = 0;
    std::string grade;
    // Init and ShowSettings do nothing and Ready always returns true, so no combo boxes and no
    // dialog take part in storing or loading these settings.
    void Init(QComboBox*, QComboBox*, const std::string&, const std::shared_ptr<host::ModelServer>&, host::ElementId,
              std::int32_t, std::int32_t) override {}
    double Diameter() override { return diameter; }
    void Diameter(double d) override { diameter = d; }
    std::string Grade() override { return grade; }
    void Grade(const std::string& g) override { grade = g; }
    bool Ready() override { return true; }
    void ShowSettings() override {}
    double HoleDiameter(double d, const Variant&) override { return d + 2; }
};

// Each test gets a new fixture, and with it a new TestSession folder, so values stored by one test
// are never seen by another.
class ParamListTest : public ::testing::Test {
protected:
    wbtest::TestSession ts;
    QWidget form;
    // The form is the parent of the three controls and deletes them when the fixture is destroyed.
    QLineEdit* width = new QLineEdit(&form);
    QLineEdit* dists = new QLineEdit(&form);
    QCheckBox* railing = new QCheckBox(&form);
    std::shared_ptr<host::ParamCtrl> pWidth = wb::MakeParamCtrl(ts.session);
    std::shared_ptr<host::ParamCtrl> pDists = wb::MakeParamCtrl(ts.session);
    std::shared_ptr<host::ParamCtrl> pRailing = wb::MakeParamCtrl(ts.session);

    // The object names are what a validation message starts with, as the expected text
    // "txtBasePlateWidth: 0 must be greater than 0" shows.
    ParamListTest() {
        width->setObjectName("txtBasePlateWidth");
        dists->setObjectName("txtRailDists");
        railing->setObjectName("chkGenRailing");
    }

    // Each call builds a new server, and the key selects the stored values: two servers with the
    // same key share them, while "Other#Macro" finds none. The same key initialised with 2 instead
    // of 1 finds nothing either.
    std::shared_ptr<host::DefaultsServer> Defaults(const std::string& key = "StrHelko#StrHelko") {
        auto d = wb::MakeDefaultsServer(ts.session);
        d->Init(key, 1, nullptr);
        return d;
    }

    // The three rows a dialog would bind, starting from last-used values when asked.
    std::shared_ptr<host::ParamList> BindRows(const std::shared_ptr<host::DefaultsServer>& defaults, bool modify) {
        // The defaults are attached before any row is bound, because stored values are applied
        // while a row is bound: LastUsedValuesRoundTrip reads 420 back straight after BindRows.
        auto list = wb::MakeParamList(ts.session);
        if (defaults) list->SetDefaults(defaults, modify);
        list->Bind(pWidth, width, Variant(350), "mm", 28, true, false, 0, true);
        // With this minimum a width of 0 is rejected as "must be greater than 0", so 0 itself is
        // not allowed.
        pWidth->SetMin(0, false, true);
        // A checked box reads as -1 and an unchecked one as 0, as BindTransferAndValidateAll
        // shows.
        list->Bind(pRailing, railing, Variant(0), "***", 40, true, false, -1, true);
        pRailing->ValueType(host::vtText);
        list->Bind(pDists, dists, Variant("500 500"), "mm", 56, true, false, -1, true);
        // In list mode "450 300 " is kept as text, while "500 x" is rejected.
        pDists->NumberListMode(true);
        return list;
    }
};

TEST_F(ParamListTest, BindTransferAndValidateAll) {
    // Without a defaults server, each row starts from the default given to Bind.
    auto list = BindRows(nullptr, false);
    EXPECT_EQ(list->Ids(), (std::vector<std::int16_t>{28, 40, 56}));
    EXPECT_EQ(list->Item(28), pWidth);
    // 38 was never bound, so Item throws instead of returning an empty pointer.
    EXPECT_THROW(list->Item(38), HostError);
    EXPECT_EQ(width->text(), "350");
    EXPECT_FALSE(railing->isChecked());
    // true writes any failure to the session output. The silent call further down keeps the
    // message count at 1.
    EXPECT_TRUE(list->ValidateAll(true));

    width->setText("400");
    railing->setChecked(true);
    dists->setText("450 300 ");
    // Transfer(true) copies the controls into the parameters, and Transfer(false) copies the other
    // way.
    list->Transfer(true);
    EXPECT_EQ(pWidth->Value(), Variant(400));
    EXPECT_EQ(pRailing->Value(), Variant(-1));
    // The list text is kept exactly as typed, trailing blank included.
    EXPECT_EQ(pDists->Value(), Variant("450 300 "));

    pWidth->SetNumber(360.5, -1);
    pRailing->Value(Variant(0));
    list->Transfer(false);
    EXPECT_EQ(width->text(), "360");  // 360.5 shown with 0 decimals
    EXPECT_FALSE(railing->isChecked());

    // The first invalid parameter stops the check and is the one reported.
    width->setText("0");
    dists->setText("500 x");
    // The width is checked before dists and fails, so the bad list "500 x" adds no second message.
    EXPECT_FALSE(list->ValidateAll(true));
    ASSERT_EQ(ts.messages.size(), 1u);
    EXPECT_EQ(ts.messages[0], "txtBasePlateWidth: 0 must be greater than 0");
    width->setText("350");
    // The width is valid now and dists fails instead, but false writes nothing.
    EXPECT_FALSE(list->ValidateAll(false));
    EXPECT_EQ(ts.messages.size(), 1u);
}

TEST_F(ParamListTest, ParamSetRegistersDefaults) {
    auto set = wb::MakeParamSet(ts.session);
    auto weld = wb::MakeParamCtrl(ts.session);
    // Add registers the default at once, so Number reads 350 before any stored value arrives.
    set->Add(pWidth, Variant(350), "mm", 28);
    set->Add(weld, Variant("0"), "***", 33);
    weld->ValueType(host::vtText);
    // In item-code mode the text "0" reads as code 0, and later "12" reads as 12.
    weld->ItemCodeMode(true);
    EXPECT_EQ(set->Ids(), (std::vector<std::int16_t>{28, 33}));
    EXPECT_EQ(set->Item(28)->Number(), 350.0);
    EXPECT_EQ(weld->ItemCode(), 0);

    // Stored values replace the defaults through the items; without a control the value is checked.
    set->Item(33)->Value(Variant("12"));
    EXPECT_EQ(weld->ItemCode(), 12);
    pWidth->SetMin(0, false, true);
    // With no control bound, the value -1 is kept even though it breaks the minimum. IsValid
    // reports it, and Sync(true) has no control to read, yet it does not throw.
    set->Item(28)->Value(Variant(-1));
    EXPECT_FALSE(pWidth->IsValid(false));
    EXPECT_NO_THROW(pWidth->Sync(true));
}

TEST_F(ParamListTest, LastUsedValuesRoundTrip) {
    auto first = Defaults();
    // The folder is new, so nothing is stored yet.
    EXPECT_FALSE(first->DefaultsExist());
    auto list = BindRows(first, false);
    width->setText("420");
    railing->setChecked(true);
    dists->setText("20 20 ");
    list->Transfer(true);
    // SaveParams runs after Transfer(true), so the values saved are the typed ones: 420, -1 and
    // "20 20 ".
    first->SaveParams(list);

    // A new command starts from the values saved, with their kinds.
    auto second = Defaults();
    EXPECT_TRUE(second->DefaultsExist());
    BindRows(second, false);
    // The stored values replace the bind defaults and keep their kinds: the width comes back as
    // the number 420 and the list as text.
    EXPECT_EQ(pWidth->Value(), Variant(420));
    EXPECT_EQ(pRailing->Value(), Variant(-1));
    EXPECT_EQ(pDists->Value(), Variant("20 20 "));
    // Binding also writes the loaded values into the controls.
    EXPECT_EQ(width->text(), "420");
    EXPECT_TRUE(railing->isChecked());

    // Modify shows stored values, so the defaults of the binding stay.
    BindRows(Defaults(), true);
    EXPECT_EQ(pWidth->Value(), Variant(350));
    EXPECT_EQ(pDists->Value(), Variant("500 500"));

    // Another macro has its own values.
    EXPECT_FALSE(Defaults("Other#Macro")->DefaultsExist());
}

TEST_F(ParamListTest, BoltSettingsAreStoredPerSlot) {
    auto defaults = Defaults();
    auto bolts = std::make_shared<BoltSettings>();
    bolts->diameter = 20;
    bolts->grade = "8.8";
    // Slot 0 holds this selector's diameter and grade.
    defaults->SaveObject(bolts, 0);
    EXPECT_FALSE(defaults->DefaultsExist()) << "object settings are not parameter values";

    auto loaded = std::make_shared<BoltSettings>();
    // A new server with the same key reads back what slot 0 stored.
    Defaults()->LoadObject(loaded, 0);
    EXPECT_EQ(loaded->diameter, 20);
    EXPECT_EQ(loaded->grade, "8.8");

    auto untouched = std::make_shared<BoltSettings>();
    untouched->grade = "4.6";
    // Nothing was saved in slot 1, so LoadObject leaves the object's own grade, 4.6.
    Defaults()->LoadObject(untouched, 1);
    EXPECT_EQ(untouched->grade, "4.6");

    // Saving parameters keeps the object settings beside them.
    defaults->SaveParams(BindRows(nullptr, false));
    Defaults()->LoadObject(loaded, 0);
    EXPECT_EQ(loaded->grade, "8.8");
    // A null object is refused with HostError.
    EXPECT_THROW(defaults->SaveObject(nullptr, 0), HostError);
}

TEST_F(ParamListTest, DamagedOrForeignFilesAreIgnored) {
    auto defaults = Defaults();
    defaults->SaveParams(BindRows(nullptr, false));
    const auto folder = ts.dir / "defaults";
    std::vector<std::filesystem::path> files;
    // The folder is listed right after one save.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "one file per macro, no temporary left behind";

    // Four damaged contents: a cut-off object, an array, a version that is not a number, and a
    // parameter id that is not a number. Each must count as no stored values, keep the bind
    // default 350 and produce exactly one message.
    for (const char* content : {"{\"params\": {\"28\": ", "[1, 2]", "{\"version\": \"x\"}", "{\"params\": {\"a\": 1}}"}) {
        // The temporary stream truncates the file, writes the content and closes at the end of the
        // statement, before the next server reads it.
        std::ofstream(files[0]) << content;
        // The messages are cleared so that each content's single message is counted on its own.
        ts.messages.clear();
        auto damaged = Defaults();
        EXPECT_FALSE(damaged->DefaultsExist()) << content;
        BindRows(damaged, false);
        EXPECT_EQ(pWidth->Value(), Variant(350)) << content;
        EXPECT_EQ(ts.messages.size(), 1u) << content;
    }

    // Saving again replaces the damaged file.
    auto repaired = Defaults();
    repaired->SaveParams(BindRows(nullptr, false));
    // After the save over the damaged file, a new server finds stored values again.
    EXPECT_TRUE(Defaults()->DefaultsExist());

    // Values saved by another version of the macro do not apply.
    auto newer = wb::MakeDefaultsServer(ts.session);
    // The same key initialised with 2 instead of 1 finds no stored values.
    newer->Init("StrHelko#StrHelko", 2, nullptr);
    EXPECT_FALSE(newer->DefaultsExist());
}

TEST_F(ParamListTest, KeysNeverLeaveTheSettingsFolder) {
    // The keys include dot segments, both kinds of slash and the empty string; each must still
    // save and load back under its own key.
    for (const std::string key : {"../../escape", "/etc/passwd", "..", "a/b\\c", ""}) {
        auto defaults = Defaults(key);
        defaults->SaveParams(BindRows(nullptr, false));
        EXPECT_TRUE(Defaults(key)->DefaultsExist()) << key;
    }
    std::size_t files = 0;
    // Every regular file anywhere under the session folder must sit directly in its defaults
    // folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ts.dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path(), ts.dir / "defaults") << entry.path();
    }
    // Five keys give five files, so none of these keys is merged with another.
    EXPECT_EQ(files, 5u) << "different keys keep different files";
    // Nothing may be written one level above the session folder.
    EXPECT_FALSE(std::filesystem::exists(ts.dir.parent_path() / "escape.json"));

    auto uninitialised = wb::MakeDefaultsServer(ts.session);
    // A server that was never initialised refuses to save with HostError.
    EXPECT_THROW(uninitialised->SaveParams(wb::MakeParamList(ts.session)), HostError);
}

} // namespace
