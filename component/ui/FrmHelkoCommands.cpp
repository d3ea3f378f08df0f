// The dialog's command buttons (OK, Apply, Close, Hide, Help) and the refresh of every derived control.
#include "component/ui/FrmHelkoDialog.h"

#include "component/access/ClHelko_Access.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/Toolkit.h"

namespace helko::ui {
namespace {
using H = ClHelko;
using RC = ClRailingConnection;
} // namespace

void FrmHelkoDialog::btnOK_Click() {
    auto& st = State();
    if (st.bAMacro) {
        Try([&] { host::Use(st.objMacroCookie).PostCommand(2); });
        return;
    }
    bool generated = false;
    Try([&] { generated = Hk().OnOK(); });
    if (generated) UnloadFrmHelko();  // the form is gone afterwards
}

void FrmHelkoDialog::btnApply_Click() {
    auto& st = State();
    if (st.bAMacro) Try([&] { host::Use(st.objMacroCookie).PostCommand(1); });
    else Try([&] { Hk().OnApply(); });
}

void FrmHelkoDialog::btnClose_Click() { UnloadFrmHelko(); }

void FrmHelkoDialog::btnHide_Click() {
    std::string prompt;
    Try([&] { prompt = FrmStringCaption("hide_str"); });
    Try([&] { host::Use(State().objFormServices).HideForPicking(this, prompt, State().bAMacro); });
}

void FrmHelkoDialog::btnHelp_Click() {
    std::int32_t topic = 0;
    switch (ui.MultiPage->currentIndex()) {
    case 0: topic = 111; break;
    case 1: topic = 112; break;
    case 2: topic = 113; break;
    case 3: topic = 114; break;
    default: return;
    }
    Try([&] { host::Use(State().objUtils).ShowHelp(hWnd(), "", topic); });
}

void FrmHelkoDialog::ApplyModification() {
    auto& st = State();
    // 1
    Try([&] {
        std::int16_t fromDialog = 0;
        P(&H::ctInfLevelDiff).SetNumber(Hk().CalLevDiff(fromDialog), st.iLenDec);
    });
    ShowParam(&H::ctInfLevelDiff);
    // 2
    Try([&] { host::Use(st.objAccess).PreGenerate(); });
    // 3
    UpdateLockArr(true, false);
    ShowDirectionPicture();
    // 4
    RefrCon();
    RefrConBP();
    EnabledRailingControls();
    RefrRailControlls();
    // 5
    ReadParam(&RC::ctHolesDiam);
    Try([&] { P(&RC::ctHolesDiam).SetMin(Num(&RC::ctRailingBoltsDiam), true, true); });
    ShowParam(&RC::ctHolesDiam);
}

} // namespace helko::ui
