// Wiring of the staircase dialog's controls to their handlers, and the guards every change handler shares.
#include "component/ui/FrmHelkoDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace helko::ui {

bool FrmHelkoDialog::GateOpen() {
    return TryCondition([&] { return host::Use(Flags).Open(); });
}

bool FrmHelkoDialog::Quiet() { return !GateOpen() || bInitializing || bFromCode; }

void FrmHelkoDialog::ConnectHandlers() {
    // Change: every new text, typed or written by code. Click: a check box that changes its value, an option
    // button that becomes chosen, a button pressed.
    auto change = [this](QLineEdit* edit, void (FrmHelkoDialog::*handler)()) {
        connect(edit, &QLineEdit::textChanged, this, [this, handler] {
            if (!bUnloaded) (this->*handler)();
        });
    };
    auto listChange = [this](QComboBox* list, void (FrmHelkoDialog::*handler)()) {
        connect(list, &QComboBox::currentTextChanged, this, [this, handler] {
            if (!bUnloaded) (this->*handler)();
        });
    };
    auto check = [this](QCheckBox* box, void (FrmHelkoDialog::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, handler] {
            if (!bUnloaded) (this->*handler)();
        });
    };
    auto option = [this](QRadioButton* button, void (FrmHelkoDialog::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on && !bUnloaded) (this->*handler)();
        });
    };
    auto click = [this](QPushButton* button, void (FrmHelkoDialog::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            if (!bUnloaded) (this->*handler)();
        });
    };

    change(ui.txtUpperPointOffset, &FrmHelkoDialog::txtUpperPointOffset_Change);
    change(ui.txtLowerPointOffset, &FrmHelkoDialog::txtLowerPointOffset_Change);
    option(ui.optDirRight, &FrmHelkoDialog::optDirRight_Click);
    option(ui.optDirLeft, &FrmHelkoDialog::optDirLeft_Click);
    change(ui.txtStepNumber, &FrmHelkoDialog::txtStepNumber_Change);
    check(ui.chkLock1, &FrmHelkoDialog::chkLock1_Click);
    check(ui.chkLock2, &FrmHelkoDialog::chkLock2_Click);
    check(ui.chkLock3, &FrmHelkoDialog::chkLock3_Click);
    change(ui.txtStepsAngleDiff, &FrmHelkoDialog::txtStepsAngleDiff_Change);
    listChange(ui.cboBaseAngleFirstStep, &FrmHelkoDialog::cboBaseAngleFirstStep_Change);
    listChange(ui.cboBaseAngleLastStep, &FrmHelkoDialog::cboBaseAngleLastStep_Change);

    listChange(ui.cboStepDatabase, &FrmHelkoDialog::cboStepDatabase_Change);
    listChange(ui.cboStepName, &FrmHelkoDialog::cboStepName_Change);
    click(ui.btnConstTubeMenProfiles, &FrmHelkoDialog::btnConstTubeMenProfiles_Click);
    click(ui.CommandButton2, &FrmHelkoDialog::CommandButton2_Click);
    click(ui.btnConstTubeMenFamilies, &FrmHelkoDialog::btnConstTubeMenFamilies_Click);
    click(ui.btnStepMenFamilies, &FrmHelkoDialog::btnStepMenFamilies_Click);
    click(ui.CommandButton1, &FrmHelkoDialog::CommandButton1_Click);
    click(ui.CommandButton3, &FrmHelkoDialog::CommandButton3_Click);

    check(ui.chkGenBasePlate, &FrmHelkoDialog::chkGenBasePlate_Click);
    check(ui.chkGenRailing, &FrmHelkoDialog::chkGenRailing_Click);
    check(ui.chkLowerRail, &FrmHelkoDialog::chkLowerRail_Click);
    check(ui.chkLevLastStep, &FrmHelkoDialog::chkLevLastStep_Click);
    change(ui.txtRailDists, &FrmHelkoDialog::txtRailDists_Change);
    change(ui.txtRailingHeight, &FrmHelkoDialog::txtRailingHeight_Change);
    change(ui.txtRailLowDist, &FrmHelkoDialog::txtRailLowDist_Change);

    click(ui.btnOK, &FrmHelkoDialog::btnOK_Click);
    click(ui.btnApply, &FrmHelkoDialog::btnApply_Click);
    click(ui.btnClose, &FrmHelkoDialog::btnClose_Click);
    click(ui.btnHide, &FrmHelkoDialog::btnHide_Click);
    click(ui.btnHelp, &FrmHelkoDialog::btnHelp_Click);
}

} // namespace helko::ui
