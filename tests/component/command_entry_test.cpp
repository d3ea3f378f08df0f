// The command classes and drivers under both protocols: units, readiness, closing, activation, RunCmd, faults.
#include "model_harness.h"

#include "component/command/StrHelkoCreate.h"
#include "component/host/Module.h"
#include "component/ui/Forms.h"
#include "workbench/faults/FaultPlan.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <thread>

// The module's C entry point, declared here to be called directly. It answers non-zero for an
// unknown id or a null argument, and then leaves the object empty.
extern "C" int StrHelko4_CreateObject(const char* progId, std::shared_ptr<host::Dispatch>* object) noexcept;

namespace helko::test {
namespace {

// Loads a fault plan for the guard's lifetime and clears it on destruction, so injected failures
// and call counts stay within one block. A guard with an empty plan is used below where a test
// reads only the call counters.
class FaultGuard {
public:
    explicit FaultGuard(const std::string& plan) { wb::FaultPlan::Instance().Load(plan); }
    ~FaultGuard() { wb::FaultPlan::Instance().Clear(); }
};

TEST(Module, CreatesObjectsByProgId) {
    TestHost host;
    for (const char* id : {"StrHelko4.StrHelkoCreate", "StrHelko4.StrHelkoModify", "StrHelko4.StrHelkoUpdate",
                           "StrHelko4.ClHelko_Access"}) {
        auto object = host.runner->module->CreateObject(id);
        ASSERT_TRUE(object) << id;
        EXPECT_EQ(object->ProgId(), id);
    }
    // Modify is created as an advanced macro (QuorAMacro) and Update is not.
    EXPECT_TRUE(dynamic_cast<host::QuorAMacro*>(host.runner->module->CreateObject("StrHelko4.StrHelkoModify").get()));
    EXPECT_FALSE(dynamic_cast<host::QuorAMacro*>(host.runner->module->CreateObject("StrHelko4.StrHelkoUpdate").get()));
    // The module throws for an unknown id, while the C entry point below reports the same case by
    // its return value.
    EXPECT_THROW(host.runner->module->CreateObject("StrHelko4.Nothing"), std::runtime_error);
    std::shared_ptr<host::Dispatch> object;
    EXPECT_NE(StrHelko4_CreateObject("StrHelko4.Nothing", &object), 0);
    EXPECT_FALSE(object);
    EXPECT_NE(StrHelko4_CreateObject(nullptr, &object), 0);
    EXPECT_NE(StrHelko4_CreateObject("StrHelko4.StrHelkoCreate", nullptr), 0);
}

struct Units {
    std::int16_t len, thick;
    double tol;
};
// Snapshots the length and thickness decimals and the tolerance that the last command left in the
// shared state.
Units CurrentUnits() { return {State().iLenDec, State().iThickDec, State().dTol}; }
void ExpectUnits(const Units& u, std::int16_t len, std::int16_t thick, double tol) {
    EXPECT_EQ(u.len, len);
    EXPECT_EQ(u.thick, thick);
    EXPECT_DOUBLE_EQ(u.tol, tol);
}

TEST(Drivers, UnitSystemFromMeasurement) {
    struct Row {
        host::Variant value;
        std::int16_t len, thick;
        double tol;
    };
    // Only the number 1.0 selects 0, 0 and 0.01. The numbers 0.0, a text value and an empty
    // variant all select 2, 4 and 0.25, the imperial setting, per the thread test below.
    const Row rows[] = {{host::Variant(0.0), 2, 4, 0.25},
                        {host::Variant(1.0), 0, 0, 0.01},
                        {host::Variant("metric"), 2, 4, 0.25},
                        {host::Variant(), 2, 4, 0.25}};
    TestHost host;
    for (const auto& r : rows) {
        host.document->SetVariable("MEASUREMENT", r.value);
        // With no points queued, the Create stops at the first prompt, after the units are already
        // read.
        host.runner->RunPlain("StrHelko4.StrHelkoCreate");  // no points: the command ends after reading
        ExpectUnits(CurrentUnits(), r.len, r.thick, r.tol);
    }

    // An unreadable variable keeps the previous command's system; an Update reads none.
    host.document->SetVariable("MEASUREMENT", host::Variant(1.0));
    host.runner->RunPlain("StrHelko4.StrHelkoCreate");
    {
        // GetVariable fails while this guard lives. The Create therefore keeps the metric units
        // from the command just before, even though the variable now holds 0.0.
        FaultGuard faults("CadDocument.GetVariable:*");
        host.document->SetVariable("MEASUREMENT", host::Variant(0.0));
        host.runner->RunPlain("StrHelko4.StrHelkoCreate");
    }
    ExpectUnits(CurrentUnits(), 0, 0, 0.01);
    // An Update does not read the variable, so the metric units stay.
    RunUpdate(host, 0);
    ExpectUnits(CurrentUnits(), 0, 0, 0.01);

    // The first command of a thread that cannot read the variable works in imperial units.
    Units fresh{};
    {
        FaultGuard faults("CadDocument.GetVariable:*");
        // A new thread, where no earlier command set units, falls back to imperial when the read
        // fails. This differs from the main thread above, which kept metric.
        std::thread([&] {
            host.runner->RunPlain("StrHelko4.StrHelkoCreate");
            fresh = CurrentUnits();
        }).join();
    }
    ExpectUnits(fresh, 2, 4, 0.25);
}

TEST(Drivers, NotReadyCreatesNothing) {
    TestHost host;
    // The session reports not ready. Neither command takes a point, creates the access object,
    // loads a form, writes a message or starts a host command.
    host.session->ready = false;
    host.points = {host::Point{0, 0, 0}, host::Point{0, 0, 3000}};
    for (const char* id : {"StrHelko4.StrHelkoCreate", "StrHelko4.StrHelkoModify"}) {
        host.runner->RunPlain(id);
        EXPECT_EQ(host.points.size(), 2u);
        EXPECT_FALSE(State().objAccess);
        EXPECT_FALSE(State().bFrmStringLoaded);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(host.document->CommandLog().empty());
    }
}

// A rejected advanced Create ends the host's command and the cookie; a second close changes nothing.
TEST(Drivers, AdvancedCreateGivingUpEndsTheCookie) {
    TestHost host;
    // The points climb only 0.001, below the metric tolerance of 0.01 seen above, so the Create
    // rejects them after both prompts.
    host.points = {host::Point{0, 0, 0}, host::Point{0, 0, 0.001}};
    host.runner->RunAdvanced("StrHelko4.StrHelkoCreate");
    auto cookie = host.runner->cookie;
    EXPECT_EQ(cookie->registered, std::vector<std::string>{"QUOR_AMACRO_CMD"});
    // The cookie registered one command name and recorded two activation calls, the second with 0.
    EXPECT_EQ(cookie->activeCalls, (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(cookie->finished);
    auto& s = State();
    // Giving up releases every shared host object and every form flag.
    EXPECT_FALSE(s.objMacroCookie || s.objUtils || s.objCadDoc || s.objStructApp || s.objObjServer);
    EXPECT_FALSE(s.objHelko || s.objAccess || s.objModelServer);
    EXPECT_FALSE(s.bFrmStringLoaded || s.bFrmErrorsLoaded || s.bFrmHelkoLoaded || s.bFrmRailingLoaded);
    EXPECT_TRUE(host.SawMessage("Selected points do not meet criteria"));

    CloseCommand();
    // A second CloseCommand makes no further cookie call.
    EXPECT_EQ(cookie->activeCalls, (std::vector<std::int32_t>{1, 0}));
}

TEST(Drivers, CloseCommandUnloadsOnlyLoadedForms) {
    TestHost host;
    ManualCommand cmd(host, true);
    ui::FrmErrorsCaption("labIncData");
    EXPECT_TRUE(State().bFrmErrorsLoaded);
    EXPECT_FALSE(State().bFrmStringLoaded);
    const auto calls = wb::FaultPlan::Instance().Calls("Translator.TranslateForm");
    EXPECT_EQ(ui::FrmStringCaption("labSelP2"), "Specify point on upper level :");
    EXPECT_EQ(ui::FrmStringCaption("hide_str"), "Press Escape to return to the spiral staircase form:");
    // The first FrmStringCaption loads and translates the form. The second reuses it, so the
    // translator counter rises by exactly one.
    EXPECT_EQ(wb::FaultPlan::Instance().Calls("Translator.TranslateForm"), calls + 1);  // translated once
    CloseCommand();
    EXPECT_FALSE(State().bFrmErrorsLoaded || State().bFrmStringLoaded || State().bFrmHelkoLoaded);
    // Closing with nothing loaded must still succeed.
    CloseCommand();
}

std::shared_ptr<StrHelkoCreate> NewCreate() { return std::make_shared<StrHelkoCreate>(); }

TEST(Activation, WithoutDialogsTheHostFrameIsActivated) {
    TestHost host;
    ManualCommand cmd(host, true);
    auto command = NewCreate();
    {
        FaultGuard faults("");
        command->QuorMacro_Activate();
        command->QuorAMacro_Activate();
        // Without a visible dialog, each activation activates the host frame, giving a count of 2,
        // and never brings a dialog forward.
        EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.Activate"), 2);
        EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.ActivateDialog"), 0);
        host.runner->module->CreateObject("StrHelko4.StrHelkoUpdate");
        std::shared_ptr<host::Dispatch> update = host.runner->module->CreateObject("StrHelko4.StrHelkoUpdate");
        dynamic_cast<host::QuorMacro&>(*update).QuorMacro_Activate();
        // The Update's plain activation adds no frame activation.
        EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.Activate"), 2);
    }
    // The plain activation ignores a failure; the advanced one reports it.
    FaultGuard faults("HostFrame.Activate:*");
    // With HostFrame.Activate made to fail, the plain activation shows nothing, while the advanced
    // one shows one box that starts with its method name.
    auto plain = CollectMessageBoxes([&] { command->QuorMacro_Activate(); });
    EXPECT_TRUE(plain.empty());
    auto advanced = CollectMessageBoxes([&] { command->QuorAMacro_Activate(); });
    ASSERT_EQ(advanced.size(), 1u);
    // rfind from position 0 tests only that the box text starts with this prefix.
    EXPECT_EQ(advanced[0].rfind("Error in QuorAMacro_Activate: ", 0), 0u) << advanced[0];
}

TEST(Activation, VisibleDialogIsBroughtForward) {
    TestHost host;
    ManualCommand cmd(host, true);
    ui::FrmHelko().Show(false);
    ASSERT_TRUE(ui::FrmHelko().Visible()) << "the staircase dialog did not open";
    auto command = NewCreate();
    FaultGuard faults("");
    command->QuorAMacro_Activate();
    // With the staircase dialog visible, the advanced activation brings the dialog forward instead
    // of the frame. The plain activation then calls neither.
    EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.ActivateDialog"), 1);
    EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.Activate"), 0);
    command->QuorMacro_Activate();
    EXPECT_EQ(wb::FaultPlan::Instance().Calls("HostFrame.Activate"), 0);
}

TEST(RunCmd, Indexes) {
    TestHost host;
    ManualCommand cmd(host, true);
    // A cookie with a no-op callback is installed in the shared state, so OK can finish the
    // command through it.
    auto cookie = std::make_shared<wb::WbMacroCookie>(host.session, [](std::int32_t) {});
    State().objMacroCookie = cookie;
    cmd.Prepare(StairSpec{});
    auto command = NewCreate();
    std::shared_ptr<host::StructApp> tolp;
    std::shared_ptr<host::CadApp> mirv;

    for (std::int32_t idx : {0, 3}) {
        std::vector<int> icons;
        // Indexes 0 and 3 are not commands: each gives one box without an icon and creates
        // nothing.
        auto boxes = CollectMessageBoxes([&] { command->QuorAMacro_RunCmd(idx, tolp, mirv); }, &icons);
        EXPECT_EQ(boxes, std::vector<std::string>{"Wrong macro command index!"});
        EXPECT_EQ(icons, std::vector<int>{QMessageBox::NoIcon});
    }
    EXPECT_TRUE(host.Dump()["elements"].empty());

    // Empty step choice: OnOK answers false, the dialog stays and the command goes on.
    ui::FrmHelko().SetControlValue("cboStepDatabase", host::Variant(""));
    // Index 2 acts as OK and index 1 as Apply, as the variables name them.
    std::int32_t ok = 2;
    command->QuorAMacro_RunCmd(ok, tolp, mirv);
    // OK with an empty step choice reports the incorrect data and keeps the dialog and the command
    // open.
    EXPECT_TRUE(host.SawMessage("Incorrect data."));
    EXPECT_TRUE(State().bFrmHelkoLoaded);
    EXPECT_FALSE(cookie->finished);
    EXPECT_TRUE(host.Dump()["elements"].empty());

    ui::FrmHelko().SetControlValue("cboStepDatabase", host::Variant("Checker plate treads (mm)"));
    ui::FrmHelko().SetControlValue("cboStepName", host::Variant("CP 900 / 22.5"));
    ASSERT_FALSE(ui::FrmHelko().ControlText("cboStepName").empty()) << "the staircase dialog has no step selected";

    std::int32_t apply = 1;
    command->QuorAMacro_RunCmd(apply, tolp, mirv);
    // Apply builds the staircase but leaves the dialog loaded and the cookie open.
    EXPECT_FALSE(host.Dump()["elements"].empty());
    EXPECT_TRUE(State().bFrmHelkoLoaded);
    EXPECT_FALSE(cookie->finished);

    command->QuorAMacro_RunCmd(ok, tolp, mirv);
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_TRUE(cookie->finished);
    // OK after the Apply closes the dialog and ends the cookie, and the dump holds a single macro
    // record.
    EXPECT_EQ(host.Dump()["macros"].size(), 1u);
}

TEST(RunCmd, NotificationsAndIgnoredCommand) {
    auto command = NewCreate();
    std::int32_t idx = 1;
    // Ended, WillStart, Cancelled and Failed are silent. Only CmdIgnored shows a box, with the
    // critical icon.
    auto quiet = CollectMessageBoxes([&] {
        command->QuorAMacro_CmdEnded(idx);
        command->QuorAMacro_CmdWillStart(idx);
        command->QuorAMacro_CmdCancelled(idx);
        command->QuorAMacro_CmdFailed(idx);
    });
    EXPECT_TRUE(quiet.empty());
    std::vector<int> icons;
    auto boxes = CollectMessageBoxes([&] { command->QuorAMacro_CmdIgnored(idx); }, &icons);
    EXPECT_EQ(boxes, std::vector<std::string>{"Macro command ignored!!!"});
    EXPECT_EQ(icons, std::vector<int>{QMessageBox::Critical});
}

// A failing host call inside a command is swallowed and the following steps still run.
TEST(Faults, NothingCrossesTheEntryPoints) {
    struct Row {
        const char* plan;
        bool advanced;
        std::size_t pointsLeft;
        bool errorBox;
    };
    // Each row gives the plan, the protocol, the points left unconsumed and whether an error box
    // appears. Under the plain protocol a failure is swallowed and the prompts still run. A
    // failing first GetPoint leaves one point, because the second prompt takes the other. Under
    // the advanced protocol the failure ends activation with one box, and neither point is used.
    const Row rows[] = {
        {"CadApp.ActiveDocument:1", false, 0, false},
        {"CadDocument.BeginCommand:1", false, 0, false},
        {"StructApp.ObjectServer:1", false, 0, false},
        {"FormServices.GetPoint:1", false, 1, false},  // the second prompt is still asked
        {"MacroCookie.RegisterCommand:1", true, 2, true},
        {"CadApp.ActiveDocument:1", true, 2, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.plan);
        TestHost host;
        host.points = {host::Point{0, 0, 0}, host::Point{0, 0, 0}};
        FaultGuard faults(r.plan);
        auto boxes = CollectMessageBoxes([&] {
            // The runner call itself returns true in every row, so no failure escapes the entry
            // point.
            EXPECT_TRUE(r.advanced ? host.runner->RunAdvanced("StrHelko4.StrHelkoCreate")
                                   : host.runner->RunPlain("StrHelko4.StrHelkoCreate"));
        });
        EXPECT_EQ(host.points.size(), r.pointsLeft);
        EXPECT_EQ(boxes.size(), r.errorBox ? 1u : 0u);
        if (r.errorBox) {
            EXPECT_EQ(boxes[0].rfind("Error in QuorAMacro_Activate: ", 0), 0u);
        }
        // Each row releases the shared state so the next row starts with no loaded forms or host
        // objects.
        CloseCommand();
    }
}

} // namespace
} // namespace helko::test
