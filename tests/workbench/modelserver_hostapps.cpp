// Host applications: document variables and commands, pre-selection, frame, output, profile list, lists filled
// from the catalogue, the cookie's posted commands and the host's own dialogs.
#include "modelserver_fixture.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/modelserver/HostAppObjects.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

using wbtest::MemorySession;

void EnsureQtApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "workbench_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

TEST(CadApp, DocumentCommandsAndPreSelection) {
    auto session = MemorySession();
    auto ms = wb::MakeModelServer(session);
    const auto macro = ms->CreateMacroObject("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    const auto tube = ms->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 0, "", 1);
    auto cad = wb::MakeCadApp(session);
    auto doc = cad->ActiveDocument();
    EXPECT_EQ(doc->GetVariable("MEASUREMENT"), host::Variant(1));
    doc->BeginCommand();
    doc->Redraw(0);
    doc->Redraw(0);
    EXPECT_EQ(std::dynamic_pointer_cast<wb::WbCadDocument>(cad->ActiveDocument())->redraws, 2);
    EXPECT_TRUE(session->document->OpenCommand().has_value());
    doc->EndCommand();
    EXPECT_FALSE(session->document->OpenCommand().has_value());

    EXPECT_EQ(doc->PickFirstSelection()->Count(), 0);
    EXPECT_THROW(session->document->SetPreSelection(std::vector<host::ElementId>{macro, 999}), wb::DocumentError);
    session->document->SetPreSelection(std::vector<host::ElementId>{macro, tube});
    auto sel = doc->PickFirstSelection();
    ASSERT_EQ(sel->Count(), 2);
    EXPECT_EQ(sel->Item(1)->KindName(), "DeLMMdlConnection");
    EXPECT_EQ(sel->Item(1)->ObjectId(), macro);
    EXPECT_EQ(sel->Item(2)->KindName(), "DeLMMdlMember");
    EXPECT_THROW(sel->Item(3), host::HostError);
    sel->Clear();
    EXPECT_EQ(sel->Count(), 0);
    EXPECT_TRUE(session->document->PreSelection().empty());
}

TEST(StructApp, FrameOutputAndLoadedProfiles) {
    auto session = MemorySession();
    std::vector<std::string> shown;
    session->output = [&](const std::string& m) { shown.push_back(m); };
    auto app = wb::MakeStructApp(session);
    app->MainFrame()->Activate();
    app->MainFrame()->ActivateDialog(42);
    const auto frame = std::dynamic_pointer_cast<wb::WbStructApp>(app)->frame;
    EXPECT_EQ(frame->activations, 1);
    EXPECT_EQ(frame->dialogs, (std::vector<host::WindowHandle>{42}));
    app->Output()->Show("Incorrect data.");
    EXPECT_EQ(shown, (std::vector<std::string>{"Incorrect data."}));

    session->document->UnloadProfile("CHS 42.4x3.2");
    auto profiles = app->Profiles();
    ASSERT_EQ(profiles->Count(), 1);
    EXPECT_EQ(profiles->Name(0), "CHS 88.9x4.0");
    EXPECT_EQ(profiles->Kind(0), 36);
    EXPECT_THROW(profiles->Name(1), host::HostError);
    EXPECT_NE(app->ObjectServer(), nullptr);
}

TEST(ModelServerLists, MaterialsAndWeldTypesFromTheCatalogue) {
    EnsureQtApp();
    auto session = MemorySession();
    auto ms = wb::MakeModelServer(session);
    QComboBox box;
    // Without the dialogs' side there is no list to fill; the form services fill it once installed.
    EXPECT_THROW(ms->FillWeldTypes(&box), host::HostError);
    wb::InstallListFilling(session);
    box.addItem("left over");
    ms->FillMaterials(&box, 1);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0).toStdString(), "S235JR");
    ms->FillMaterials(&box, 2);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1).toStdString(), "1.4301");
    EXPECT_THROW(ms->FillMaterials(&box, 3), host::HostError);
    EXPECT_THROW(ms->FillMaterials(nullptr, 1), host::HostError);
    ms->FillWeldTypes(&box);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1).toStdString(), "Butt weld");
    EXPECT_EQ(box.itemData(1, Qt::UserRole).toInt(), 4);

    int managed = 0;
    session->manageProfiles = [&] { ++managed; };
    ms->ManageProfiles();
    ms->ManageFamilies();  // no dialog set: nothing happens
    EXPECT_EQ(managed, 1);
}

TEST(MacroCookie, PostedCommandsWaitForTheEventLoop) {
    auto session = MemorySession();
    std::vector<std::function<void()>> queue;
    std::vector<std::int32_t> ran;
    session->post = [&](std::function<void()> work) { queue.push_back(std::move(work)); };
    wb::WbMacroCookie cookie(session, [&](std::int32_t idx) { ran.push_back(idx); });
    cookie.SetActive(-1);
    cookie.RegisterCommand("QUOR_AMACRO_CMD", 0);
    cookie.PostCommand(1);
    cookie.PostCommand(2);
    EXPECT_TRUE(ran.empty());
    for (auto& work : queue) work();
    EXPECT_EQ(ran, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(cookie.registered, (std::vector<std::string>{"QUOR_AMACRO_CMD"}));
    EXPECT_TRUE(cookie.active);
    cookie.Finish();
    EXPECT_TRUE(cookie.finished);
    EXPECT_FALSE(cookie.active);

    session->post = nullptr;  // without an event loop the command runs at once
    cookie.PostCommand(2);
    EXPECT_EQ(ran.back(), 2);
    EXPECT_EQ(cookie.posted, (std::vector<std::int32_t>{1, 2, 2}));
}

} // namespace
