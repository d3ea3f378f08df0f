// FrmRailing: the railing connection dialog - plate, welds and bolts that fix the posts to the steps.
#pragma once

#include "component/ui/Forms.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/FormAdapter.h"
#include "component/ui/UserForm.h"

#include "ui_FrmRailing.h"

namespace helko::ui {

class FrmRailingDialog : public FormAdapter<FrmRailingForm> {
    Q_OBJECT
public:
    FrmRailingDialog();
    ~FrmRailingDialog() override;

    void UserForm_Initialize();
    void UserForm_Terminate();

    // FrmRailingForm
    void initForm() override {}
    QComboBox* cboBoltsDiam() override { return ui.cboBoltsDiam; }
    QComboBox* cboBoltsGrade() override { return ui.cboBoltsGrade; }

    Ui::FrmRailing ui;

protected:
    void UserForm_Layout() override;
    void CloseRequested() override;

private:
    void BindControlsMetric();
    void BindControlsImperial();
    void BindControls(bool metric);
    bool MainGateOpen();
    void ReturnToMainDialog();
    void ShowThisAgain();

    void cboBoltsDiam_Change();
    void cboBoltsGrade_Change();
    void btnBoltSettings_Click();
    void btnOK_Click();
    void btnClose_Click();
    void btnHelp_Click();

    bool bInitializing = false;
    bool bLayoutDone = false;
    bool bUnloaded = false;  // closed and waiting to be deleted: deaf to every event
    std::shared_ptr<host::Translator> objTranslator;
};

} // namespace helko::ui
