// Railing and base-plate panels: switching their controls, and rail distances kept adding up to the railing height.
#include "component/ui/FrmHelkoDialog.h"

#include "component/access/ClHelko_Access.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/Toolkit.h"

namespace helko::ui {
namespace {
using H = ClHelko;

double SumDist() { return Get([] { return host::Use(State().objAccess).SumDist(); }); }
} // namespace

void FrmHelkoDialog::RefrConBP() {
    const bool on = ui.chkGenBasePlate->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(ui.txtBasePlateWidth), static_cast<QWidget*>(ui.txtHolesGaugeHor),
                             static_cast<QWidget*>(ui.txtBasePlateHeight), static_cast<QWidget*>(ui.txtHolesGaugeVer),
                             static_cast<QWidget*>(ui.txtWeldThick), static_cast<QWidget*>(ui.cboWeldType),
                             static_cast<QWidget*>(ui.txtBasePlateHolesDiam),
                             static_cast<QWidget*>(ui.cboBasePlateThick), static_cast<QWidget*>(ui.cboBasePlateMat)})
        SwitchControl(control, on);
}

void FrmHelkoDialog::EnabledRailingControls() {
    const bool on = ui.chkGenRailing->isChecked();
    const QWidget* group[] = {ui.cboPostsProfile, ui.cboHandrailProfile, ui.cboLowerRailProfile, ui.cboMiddleRailProfile,
                              ui.cboPostsFamily, ui.cboHandrailFamily, ui.cboLowerRailFamily, ui.cboMiddleRailFamily,
                              ui.chkLowerRail, ui.chkMiddleRail, ui.txtRailDists, ui.txtRailLowDist,
                              ui.txtRailingHeight, ui.txtPostsNumSteps, ui.txtPostsNumStepsFirst, ui.SpinButton1,
                              ui.spnPostsNum, ui.chkPostLast, ui.CommandButton3, ui.cboRailingMat,
                              ui.txtHandrailPostWeldTh};
    for (const QWidget* control : group) SwitchControl(const_cast<QWidget*>(control), on);
}

void FrmHelkoDialog::RefrRailControlls() {
    ReadParam(&H::ctGenRailing);
    if (!On(&H::ctGenRailing)) return;
    ReadParam(&H::ctRailDists);
    ReadParam(&H::ctLowerRail);
    host::Variant numbers;
    std::int16_t last = -1;
    Try([&] { P(&H::ctRailDists).SplitNumbers(Text(&H::ctRailDists), numbers, last); });
    const bool lower = On(&H::ctLowerRail);
    const bool middleOn = last >= 1 || (last == 0 && !lower);
    const bool lowerOn = last >= 0;
    for (QWidget* control : {static_cast<QWidget*>(ui.chkMiddleRail), static_cast<QWidget*>(ui.cboMiddleRailProfile),
                             static_cast<QWidget*>(ui.cboMiddleRailFamily)})
        SwitchControl(control, middleOn);
    for (QWidget* control : {static_cast<QWidget*>(ui.chkLowerRail), static_cast<QWidget*>(ui.cboLowerRailProfile),
                             static_cast<QWidget*>(ui.cboLowerRailFamily)})
        SwitchControl(control, lowerOn);
}

void FrmHelkoDialog::UpdateRailControls() {
    std::int16_t which = 0;
    UpdateRailControls(which);
}

void FrmHelkoDialog::UpdateRailControls(std::int16_t& which) {
    bFromCode = true;
    if (which == 0) {
        SetParam(&H::ctRailLowDist, Num(&H::ctRailingHeight) - SumDist(), State().iLenDec);
    } else if (which == 1 || which == 2) {
        host::Variant numbers;
        std::int16_t last = -1;
        Try([&] { P(&H::ctRailDists).SplitNumbers(Text(&H::ctRailDists), numbers, last); });
        Try([&] {
            auto& distances = numbers.List();
            const double previous = distances.at(static_cast<std::size_t>(last)).ToNumber();
            distances.at(static_cast<std::size_t>(last)) =
                (Num(&H::ctRailingHeight) - Num(&H::ctRailLowDist)) - (SumDist() - previous);
        });
        Try([&] { host::Use(State().objAccess).LoadListToControll(numbers); });
        ShowParam(&H::ctRailDists);
    }
    bFromCode = false;
}

void FrmHelkoDialog::chkGenBasePlate_Click() {
    if (!GateOpen() || bInitializing) return;
    RefrConBP();
}

void FrmHelkoDialog::chkGenRailing_Click() {
    if (!GateOpen() || bInitializing) return;
    EnabledRailingControls();
    RefrRailControlls();
}

void FrmHelkoDialog::chkLowerRail_Click() {
    if (!GateOpen() || bInitializing) return;
    RefrRailControlls();
}

void FrmHelkoDialog::txtRailDists_Change() {
    const bool gate = GateOpen();
    const bool valid = TryCondition([] { return P(&H::ctRailDists).IsListValid(true); });
    if (!gate || bInitializing || bFromCode || !valid) return;
    ReadParam(&H::ctRailDists);
    ReadParam(&H::ctRailingHeight);
    std::int16_t which = 0;
    UpdateRailControls(which);
    RefrRailControlls();
}

void FrmHelkoDialog::txtRailingHeight_Change() {
    const bool gate = GateOpen();
    const bool valid = Valid(&H::ctRailingHeight);
    if (!gate || bInitializing || bFromCode || !valid) return;
    ReadParam(&H::ctRailDists);
    ReadParam(&H::ctRailingHeight);
    ReadParam(&H::ctRailLowDist);
    std::int16_t which = 1;
    UpdateRailControls(which);
}

void FrmHelkoDialog::txtRailLowDist_Change() {
    const bool gate = GateOpen();
    const bool valid = Valid(&H::ctRailLowDist);
    if (!gate || bInitializing || bFromCode || !valid) return;
    ReadParam(&H::ctRailDists);
    ReadParam(&H::ctRailLowDist);
    ReadParam(&H::ctRailingHeight);
    std::int16_t which = 2;
    UpdateRailControls(which);
}

void FrmHelkoDialog::chkLevLastStep_Click() { ShowStepsPicture(ui.chkLevLastStep->isChecked()); }

void FrmHelkoDialog::ShowStepsPicture(bool lastOnUpperLevel) {
    ui.Image1->setVisible(lastOnUpperLevel);
    ui.Image3->setVisible(!lastOnUpperLevel);
}

} // namespace helko::ui
