// Parameter templates: saving the controls' values, choosing a template with the dialog's gate closed, the store file.
#include "services_fixture.h"

#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/common/TemplateStore.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using host::Variant;

// The smallest stand-ins for the dialog's parameter list: each parameter bound to a line edit, and a gate
// whose state every write into a control records.
struct Gate : host::EventGate {
    // The template manager reads and writes this flag; Param records it at every write.
    bool open = true;
    bool Open() override { return open; }
    void Open(bool o) override { open = o; }
};

// Bound to one line edit. Sync(true) reads the edit as text, and Sync(false) records the gate's
// state before writing the value into the edit.
struct Param : host::ParamCtrl {
    Variant value;
    QLineEdit* edit = nullptr;
    Gate* gate = nullptr;
    std::vector<bool> gateAtWrite;

    Variant Value() override { return value; }
    void Value(const Variant& v) override { value = v; }
    void Sync(bool fromControl) override {
        if (fromControl) {
            value = Variant(edit->text().toStdString());
        } else {
            // Records whether the gate was open at the moment the control is written.
            gateAtWrite.push_back(gate->open);
            edit->setText(QString::fromStdString(value.ToText()));
        }
    }
    double Number() override { return value.ToNumber(); }
    std::int16_t Integer() override { return value.ToInt16(); }
    void Integer(std::int16_t) override {}
    void SetNumber(double v, std::int16_t) override { value = v; }
    std::int32_t ItemCode() override { return 0; }
    void ValueType(std::int32_t) override {}
    void ItemCodeMode(bool) override {}
    void NumberListMode(bool) override {}
    void SetMin(double, bool, bool) override {}
    void SetMax(double, bool, bool) override {}
    bool IsValid(bool) override { return true; }
    bool IsListValid(bool) override { return true; }
    void SplitNumbers(const std::string&, Variant&, std::int16_t&) override {}
};

// Ids come from the map in ascending order; Item returns null for an unknown id, and the remaining
// members do nothing.
struct List : host::ParamList {
    std::map<std::int16_t, std::shared_ptr<Param>> items;
    std::vector<std::int16_t> Ids() override {
        std::vector<std::int16_t> ids;
        for (const auto& [id, p] : items) ids.push_back(id);
        return ids;
    }
    std::shared_ptr<host::ParamCtrl> Item(std::int16_t id) override {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    void Bind(const std::shared_ptr<host::ParamCtrl>&, QWidget*, const Variant&, const std::string&, std::int16_t,
              bool, bool, std::int16_t, bool) override {}
    void SetDefaults(const std::shared_ptr<host::DefaultsServer>&, bool) override {}
    void Transfer(bool) override {}
    bool ValidateAll(bool) override { return true; }
};

struct TemplateFixture : svc::SessionFixture {
    QWidget form;
    QComboBox* combo = new QComboBox(&form);
    QPushButton* save = new QPushButton("Save as template", &form);
    QPushButton* manage = new QPushButton("...", &form);
    QLineEdit steps{&form}, height{&form};
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::shared_ptr<List> list = std::make_shared<List>();
    QComboBox boltDiameters, boltGrades;
    std::shared_ptr<host::BoltSelector> bolts = wb::MakeBoltSelector(session);
    std::shared_ptr<host::TemplateManager> templates = wb::MakeTemplateManager(session);

    TemplateFixture() {
        // Row 18 is bound to steps and row 55 to height, both sharing the fixture's gate.
        for (auto [id, edit] : {std::pair<std::int16_t, QLineEdit*>{18, &steps}, {55, &height}}) {
            auto p = std::make_shared<Param>();
            p->edit = edit;
            p->gate = gate.get();
            list->items[id] = p;
        }
        bolts->Init(&boltDiameters, &boltGrades, "units=mm", nullptr, 0, 0, -11);
        // The owner is non-null, and the check after Init shows that Init leaves it as it was.
        std::shared_ptr<void> owner = std::make_shared<int>(1);
        const auto before = owner;
        templates->Init("StrHelko", list, {bolts}, combo, manage, save, owner);
        EXPECT_EQ(owner, before);
        // The gate and the form are handed over after Init.
        templates->Gate(gate);
        templates->Form(&form);
    }

    // The click opens a modal QInputDialog and blocks, so the name entry is queued on a zero timer
    // first.
    void SaveAs(const QString& name) {
        QTimer::singleShot(0, [name] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr);
            ask->setTextValue(name);
            ask->accept();
        });
        save->click();
    }

    // The name must be found at an index above 0. activated is emitted by hand because
    // setCurrentIndex raises only currentIndexChanged.
    void Choose(const QString& name) {
        const int i = combo->findText(name);
        ASSERT_GT(i, 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
};

TEST(ServicesTemplates, ChoosingWritesValuesWithTheGateClosed) {
    TemplateFixture f;
    f.steps.setText("16");
    f.height.setText("1100");
    f.bolts->Diameter(20);
    f.SaveAs("  Office\tstair  ");  // blanks and control characters do not make it into the name
    // The tab is removed and the outer blanks trimmed, so the stored name is "Officestair".
    EXPECT_EQ(f.combo->currentText(), "Officestair");
    // The templates are stored under templates/<key>.json in the config folder.
    EXPECT_TRUE(std::filesystem::exists(f.session->configDir / "templates" / "StrHelko.json"));

    f.steps.setText("20");
    f.height.setText("900");
    f.bolts->Diameter(12);
    // Choosing restores 16, 1100 and diameter 20 over the newer values.
    f.Choose("Officestair");
    EXPECT_EQ(f.steps.text(), "16");
    EXPECT_EQ(f.height.text(), "1100");
    EXPECT_EQ(f.bolts->Diameter(), 20);
    // The gate is open again once the template has been written.
    EXPECT_TRUE(f.gate->open);
    for (const auto& [id, p] : f.list->items) {
        ASSERT_FALSE(p->gateAtWrite.empty()) << id;
        // Each row was written at least once, always with the gate closed.
        for (bool open : p->gateAtWrite) EXPECT_FALSE(open) << id;
    }

    // A closed gate stays closed after the template is written.
    f.gate->open = false;
    f.Choose("Officestair");
    EXPECT_FALSE(f.gate->open);

    // Another dialog of the same project sees the template.
    TemplateFixture g;
    // The folder is switched after construction, before Init reads the store.
    g.session->configDir = f.session->configDir;
    std::shared_ptr<void> owner;
    // Init without buttons or objects still fills the combo from the stored file.
    g.templates->Init("StrHelko", g.list, {}, g.combo, nullptr, nullptr, owner);
    EXPECT_NE(g.combo->findText("Officestair"), -1);
}

TEST(ServicesTemplates, StoreKeepsFilesInsideTheFolderAndSetsAsideUnreadableOnes) {
    svc::SessionFixture f;
    const auto dir = f.session->configDir;
    // Each '.' and '/' in the key becomes '_', so "../../etc/passwd" maps to
    // "______etc_passwd.json" inside the templates folder.
    wb::TemplateStore evil(dir, "../../etc/passwd");
    EXPECT_EQ(evil.File().parent_path(), dir / "templates");
    EXPECT_EQ(evil.File().filename(), "______etc_passwd.json");

    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "StrHelko.json") << "{ not json";
    wb::TemplateStore store(dir, "StrHelko");
    // An unreadable file gives an empty template list instead of an error.
    EXPECT_TRUE(store.Templates().empty());
    // A template holds a name, values by parameter id (one of them empty) and object settings,
    // here one with grade 4.6.
    store.Put({"A", {{18, Variant(12)}, {56, Variant("500 500")}, {9, Variant()}}, {{16, "4.6"}}});
    store.Put({"B", {}, {}});
    // Renaming onto an existing name is refused.
    EXPECT_FALSE(store.Rename("A", "B"));
    EXPECT_TRUE(store.Rename("A", "C"));
    EXPECT_TRUE(store.Remove("B"));
    store.Save();
    // After Save, the unreadable file is kept beside the new one as StrHelko.json.bad.
    EXPECT_TRUE(std::filesystem::exists(dir / "templates" / "StrHelko.json.bad"));

    wb::TemplateStore again(dir, "StrHelko");
    ASSERT_EQ(again.Templates().size(), 1u);
    const auto& t = again.Templates()[0];
    EXPECT_EQ(t.name, "C");
    EXPECT_EQ(t.params.at(18), Variant(12));
    EXPECT_EQ(t.params.at(56), Variant("500 500"));
    // An empty value survives the save and load as empty.
    EXPECT_TRUE(t.params.at(9).IsEmpty());
    ASSERT_EQ(t.objects.size(), 1u);
    EXPECT_EQ(t.objects[0].grade, "4.6");
}

} // namespace
