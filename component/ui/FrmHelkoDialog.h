// FrmHelko: the staircase dialog - four pages, template row and command buttons, with its binding, locks, lists and panels.
#pragma once

#include "component/ui/Forms.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/FormAdapter.h"
#include "component/ui/UserForm.h"

#include "ui_FrmHelko.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace helko::ui {

// One step type of the open step database.
struct StepInfo {
    std::string sStepName;
    double dStepRadius = 0;
    double dStepAngle = 0;
    bool bStepMetric = false;
};

class FrmHelkoDialog : public FormAdapter<FrmHelkoForm> {
    Q_OBJECT
public:
    FrmHelkoDialog();
    ~FrmHelkoDialog() override;

    // Opening and closing; the facade runs them when the form is loaded and unloaded.
    void UserForm_Initialize();
    void UserForm_Terminate();

    // FrmHelkoForm
    void initForm() override {}
    void ApplyModification() override;
    void UpdateLockArr(bool bFromCon, bool bRefrDialog) override;
    void RefrCon() override;
    void FillStepCombos() override;
    void UpdateRailControls() override;
    void UpdateRailControls(std::int16_t& which) override;
    void RefrRailControlls() override;
    void RefrConBP() override;
    void EnabledRailingControls() override;
    void SecUpdate(QComboBox* list) override;
    host::Variant GetUserObjDBName(std::shared_ptr<host::UserObjectDatabase>& dbUserObj, const host::Variant& vDBList,
                                   const std::string& sBoxDesc) override;

    Ui::FrmHelko ui;

protected:
    void UserForm_Layout() override;
    void CloseRequested() override;

private:
    void ConnectHandlers();

    // Parameter binding.
    void BindControlsMetric();
    void BindControlsImperial();
    void BindControls(bool metric);

    // Guards of the change handlers.
    bool GateOpen();
    bool Quiet();  // true when a handler must not act: gate closed, opening, or the dialog's own writes

    // Step distribution locks.
    void txtUpperPointOffset_Change();
    void txtLowerPointOffset_Change();
    void PointOffsetChanged(HkParam offset);
    void optDirRight_Click();
    void optDirLeft_Click();
    void DirectionClicked();
    void txtStepNumber_Change();
    void chkLock1_Click();
    void chkLock2_Click();
    void chkLock3_Click();
    void LockClicked(HkParam lock);
    void txtStepsAngleDiff_Change();
    void cboBaseAngleFirstStep_Change();
    void cboBaseAngleLastStep_Change();
    void ShowDirectionPicture();
    void RefrStepsLevelDiff();
    void RefrStepsAngleDiff();
    void RecalcFromStepsAngle(double dAbsSumAng);
    void RecalcFromFirstAngle(double dAbsSumAng);
    void RecalcFromLastAngle(double dAbsSumAng);
    double AngleSum();

    // Step and profile selection.
    void GetStepDatabases();
    void FillStepDbCombo(QComboBox* list);
    void FillStepNameCombo(QComboBox* list);
    void SetStepInfo(const std::string& name);
    void ReadStepParams(const std::string& databaseName);
    void ConvertStepUnits();
    host::Variant GetParamValue(const std::vector<std::shared_ptr<host::UserObjectParam>>& parameters,
                                const std::string& name);
    double NormalizeDecimal(const std::string& text);
    QString DecimalSeparator();
    bool ComboHasText(const QString& text, QComboBox* list);
    bool IsListedProfileKind(std::int32_t kind);
    void ReopenStoredStepDatabase();
    void StepNameReaction();
    void cboStepDatabase_Change();
    void cboStepName_Change();
    void btnConstTubeMenProfiles_Click();
    void CommandButton2_Click();
    void ManageProfiles();
    void btnConstTubeMenFamilies_Click();
    void btnStepMenFamilies_Click();
    void CommandButton1_Click();
    void ManageFamilies();
    void FillFamilies();
    void CommandButton3_Click();
    void ShowAgain();

    // Railing and base-plate panels.
    void chkGenBasePlate_Click();
    void chkGenRailing_Click();
    void chkLowerRail_Click();
    void chkLevLastStep_Click();
    void txtRailDists_Change();
    void txtRailingHeight_Change();
    void txtRailLowDist_Change();
    void ShowStepsPicture(bool lastOnUpperLevel);

    // Dialog commands.
    void btnOK_Click();
    void btnApply_Click();
    void btnClose_Click();
    void btnHide_Click();
    void btnHelp_Click();

    bool bInitializing = false;
    bool bLayoutDone = false;
    bool bUnloaded = false;  // closed and waiting to be deleted: deaf to every event
    std::shared_ptr<host::Translator> objTranslator;
    std::shared_ptr<host::TemplateManager> objTemplates;
    std::vector<QComboBox*> colConstTubeFam, colStepFam, colPostsFamily, colHandrailFamily, colMiddleRailFamily,
        colLowerRailFamily;
    std::shared_ptr<host::UserObjectServices> objUserObjSrv;
    std::shared_ptr<host::UserObjectDatabase> objStepDb;
    host::Variant arrStepsDBDesc;
    std::vector<StepInfo> arrSteps;
    std::array<bool, 3> arrLock{};
};

} // namespace helko::ui
