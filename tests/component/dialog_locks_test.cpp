// The step distribution locks: what typing a step count or an angle recomputes under each set of locks.
#include "dialog_harness.h"

#include "component/ui/Toolkit.h"

#include <gtest/gtest.h>

namespace helko::test {
namespace {

using H = ClHelko;

// Lock 1 goes with the last base angle, lock 2 with the angle between steps and lock 3 with the
// first base angle. All three are written with the handlers muted. UpdateLockArr and RefrCon then
// bring the form's lock state and controls up to date once, after every lock is set.
void SetLocks(bool last, bool between, bool first) {
    auto& hk = *State().objHelko;
    auto& form = ui::FrmHelko();
    form.bFromCode = true;
    const std::pair<std::shared_ptr<host::ParamCtrl>*, bool> locks[] = {
        {&hk.ctLock1, last}, {&hk.ctLock2, between}, {&hk.ctLock3, first}};
    for (auto& [p, on] : locks) {
        (*p)->Value(host::Variant::Switch(on));
        (*p)->Sync(false);
    }
    form.bFromCode = false;
    form.UpdateLockArr(true, false);
    form.RefrCon();
}

// Reads the stored number of the given parameter of the current ClHelko through the pointer to
// member.
double Num(std::shared_ptr<host::ParamCtrl> ClHelko::*param) { return (State().objHelko.get()->*param)->Number(); }

TEST(StepLocks, AngleChangesUnderTheLocks) {
    struct Row {
        const char* label;
        bool l1, l2, l3;
        double n, a, d, S, F, L;
        const char* control;
        const char* typed;
        double F2, L2, d2, S2;
        bool l1After, l3After;
        const char* shownF;  // text of the first base angle, when it matters
    };
    // Each row gives the starting locks, then n steps, a, d, S, F and L, then the control typed
    // and the values expected. The expected totals follow S = n * d + a, with F + S + L kept. Row
    // one: 0 + 320 + 40 = 360. Typing F 30 leaves S at 290, which is 15 * 18 + 20, so d becomes
    // 18. In the -400 row, 360 - (10 * 75 + 10) = -400, and one added 360 gives -40.
    const Row rows[] = {
        {"F typed, d free: d and S keep F+S+L", 0, 1, 1, 15, 20, 20, 320, 0, 40, "cboBaseAngleFirstStep", "30",
         30, 40, 18, 290, false, true, nullptr},
        {"d typed, no base angle free: lock 3 checked, F moves", 0, 1, 0, 15, 20, 20, 360, 0, 0, "txtStepsAngleDiff",
         "21", 25, 0, 21, 335, false, true, nullptr},
        {"d typed, both base angles free: F moves, not L", 1, 1, 1, 15, 20, 20, 320, 0, 40, "txtStepsAngleDiff", "21",
         345, 40, 21, 335, true, true, nullptr},
        {"F computed as 725 shows 5", 0, 1, 1, 10, 15, 100, 1440, 0, 0, "txtStepsAngleDiff", "70", 5, 0, 70, 715,
         false, true, "5"},
        {"F computed as -30 shows 330", 0, 1, 1, 10, 15, 30, 360, 0, 0, "txtStepsAngleDiff", "37.5", 330, 0, 37.5,
         390, false, true, "330"},
        {"F computed as -400 corrected once", 0, 1, 1, 10, 10, 30, 360, 0, 0, "txtStepsAngleDiff", "75", -40, 0, 75,
         760, false, true, "-40"},
        {"S 1080.4, F typed 10: L 349.6 shown whole", 1, 0, 1, 10, 10, 107.04, 1080.4, 0, 0, "cboBaseAngleFirstStep",
         "10", 10, 350, 107.04, 1080.4, true, true, nullptr},
        {"L typed, F free: F takes the rest of the turn", 1, 0, 1, 15, 20, 20, 360, 0, 0, "cboBaseAngleLastStep", "90",
         270, 90, 20, 360, true, true, nullptr},
        {"L typed, only d free: d and S move", 1, 1, 0, 15, 20, 20, 320, 0, 40, "cboBaseAngleLastStep", "70", 0, 70,
         18, 290, true, false, nullptr},
        {"F typed, nothing else free: lock 1 checked, L moves", 0, 0, 1, 15, 20, 20, 360, 0, 0,
         "cboBaseAngleFirstStep", "30", 30, 330, 20, 360, true, true, nullptr},
    };
    TestHost host;
    OpenDialog dialog(host);
    // All rows share one dialog. Each row resets the locks and all six values first, so no row
    // depends on the results of the one before.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        SetLocks(r.l1, r.l2, r.l3);
        Preset(&H::ctStepNumber, r.n);
        Preset(&H::ctInfStepAngle, r.a);
        Preset(&H::ctStepsAngleDiff, r.d);
        Preset(&H::ctSumTotRotAng, r.S);
        Preset(&H::ctBaseAngleFirstStep, r.F);
        Preset(&H::ctBaseAngleLastStep, r.L);
        // Unlike Preset, Type goes through the dialog's handlers, so this is the step that
        // triggers the recomputation under test.
        Type(r.control, r.typed);
        EXPECT_DOUBLE_EQ(Num(&H::ctBaseAngleFirstStep), r.F2);
        EXPECT_DOUBLE_EQ(Num(&H::ctBaseAngleLastStep), r.L2);
        EXPECT_DOUBLE_EQ(Num(&H::ctStepsAngleDiff), r.d2);
        EXPECT_DOUBLE_EQ(Num(&H::ctSumTotRotAng), r.S2);
        // Lock 2 should stay as the row set it. Locks 1 and 3 can be checked by the dialog itself
        // when typing leaves no base angle free.
        EXPECT_EQ(TextOf("chkLock1"), r.l1After ? "1" : "0");
        EXPECT_EQ(TextOf("chkLock3"), r.l3After ? "1" : "0");
        EXPECT_EQ(TextOf("chkLock2"), r.l2 ? "1" : "0");
        if (r.shownF) {
            EXPECT_EQ(TextOf("cboBaseAngleFirstStep"), r.shownF);
        }
    }
}

// A new step count keeps the angles at both ends and the total, spreads the steps anew and frees their angle.
TEST(StepLocks, StepCountSpreadsTheSteps) {
    TestHost host;
    OpenDialog dialog(host);
    // Only lock 1 is on. With 20 steps and a rise of 3000, each step rises 150. d becomes 17
    // because 20 * 17 + 20 = 360 keeps the total.
    SetLocks(true, false, false);
    Preset(&H::ctInfLevelDiff, 3000);
    Preset(&H::ctInfStepAngle, 20);
    Preset(&H::ctSumTotRotAng, 360);
    Preset(&H::ctBaseAngleFirstStep, 0);
    Preset(&H::ctBaseAngleLastStep, 0);
    Type("txtStepNumber", "20");
    EXPECT_DOUBLE_EQ(Num(&H::ctStepsAngleDiff), 17);
    EXPECT_DOUBLE_EQ(Num(&H::ctInfStepsLevelDiff), 150);
    EXPECT_DOUBLE_EQ(Num(&H::ctSumTotRotAng), 360);
    EXPECT_DOUBLE_EQ(Num(&H::ctBaseAngleFirstStep), 0);
    EXPECT_DOUBLE_EQ(Num(&H::ctBaseAngleLastStep), 0);
    EXPECT_EQ(TextOf("chkLock2"), "1");

    // No steps: nothing to spread, and the dialog keeps the last values instead of failing.
    Type("txtStepNumber", "0");
    // A count of 0 leaves both derived values at their 20-step results.
    EXPECT_DOUBLE_EQ(Num(&H::ctStepsAngleDiff), 17);
    EXPECT_DOUBLE_EQ(Num(&H::ctInfStepsLevelDiff), 150);
    // Text that is no whole number changes nothing.
    Type("txtStepNumber", "abc");
    EXPECT_DOUBLE_EQ(Num(&H::ctStepsAngleDiff), 17);
}

// A checked lock makes its field editable in the window colour; an unchecked one locks it grey; invalid goes red.
TEST(StepLocks, LockBoxesSwitchTheFields) {
    TestHost host;
    OpenDialog dialog(host);
    auto* last = Ctl("cboBaseAngleLastStep");
    auto* between = Ctl("txtStepsAngleDiff");
    // On opening, lock 1 is off, so the last base angle is locked grey; lock 2 is on, so the angle
    // between steps stays editable.
    EXPECT_TRUE(ui::Locked(last));
    EXPECT_EQ(ui::BackColor(last), ui::kColorGrey);
    EXPECT_FALSE(ui::Locked(between));
    EXPECT_EQ(ui::BackColor(between), ui::kColorWindow);

    Type("chkLock1", "1");
    EXPECT_FALSE(ui::Locked(last));
    EXPECT_EQ(ui::BackColor(last), ui::kColorWindow);
    Type("chkLock2", "0");
    EXPECT_TRUE(ui::Locked(between));
    EXPECT_EQ(ui::BackColor(between), ui::kColorGrey);

    // 400 is not a valid base angle, so the field turns red. The lock change that follows
    // refreshes the controls, and the invalid field must stay red rather than return to the window
    // colour.
    Type("cboBaseAngleLastStep", "400");
    Type("chkLock3", "1");
    EXPECT_EQ(ui::BackColor(last), ui::kColorRed);
}

} // namespace
} // namespace helko::test
