// The component's forms as the rest of the component reaches them, without pulling Qt in.
// Referencing a form loads it (its opening runs); unloading destroys it (its closing runs).
#pragma once

#include "component/host/Host.h"

#include <memory>
#include <string>

namespace helko::ui {

// OLE colour values the forms use for BackColor.
inline constexpr std::int32_t kColorWindow = static_cast<std::int32_t>(0x80000005u);
inline constexpr std::int32_t kColorGrey = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kColorRed = 0x0000FF;  // RGB(255, 0, 0) as an OLE colour

// What every dialog offers the toolkit way.
class FormBase {
public:
    virtual ~FormBase() = default;
    virtual bool Visible() = 0;
    virtual void Show(bool modal) = 0;  // modal returns when the form is hidden or unloaded
    virtual void Hide() = 0;
    virtual void Refresh() = 0;
    virtual void BringToFront() = 0;
    virtual host::WindowHandle hWnd() = 0;
    virtual QWidget* Widget() = 0;
    // Control access by name, for the code outside ui/ that must touch a control.
    virtual std::string ControlText(const std::string& control) = 0;
    virtual void SetControlValue(const std::string& control, const host::Variant& value) = 0;
    virtual std::int32_t BackColor(const std::string& control) = 0;
    virtual void SetBackColor(const std::string& control, std::int32_t oleColor) = 0;
};

class FrmHelkoForm : public FormBase {
public:
    bool bFromCode = false;
    host::Variant vStepsDBNamesList;
    double dAbsSumAng = 0;
    std::shared_ptr<host::EventGate> Flags;

    virtual void initForm() = 0;
    virtual void ApplyModification() = 0;
    virtual void UpdateLockArr(bool bFromCon, bool bRefrDialog) = 0;
    virtual void RefrCon() = 0;
    virtual void FillStepCombos() = 0;
    virtual void UpdateRailControls() = 0;
    // which: 0 the rail distances changed, 1 the railing height, 2 the lower distance.
    virtual void UpdateRailControls(std::int16_t& which) = 0;
    virtual void RefrRailControlls() = 0;
    virtual void RefrConBP() = 0;
    virtual void EnabledRailingControls() = 0;
    // Refills a profile list with the loaded profiles of the offered kinds, keeping its choice.
    virtual void SecUpdate(QComboBox* list) = 0;
    // Opens in dbUserObj the step database whose caption is sBoxDesc; answers an empty value.
    virtual host::Variant GetUserObjDBName(std::shared_ptr<host::UserObjectDatabase>& dbUserObj,
                                           const host::Variant& vDBList, const std::string& sBoxDesc) = 0;
};

class FrmRailingForm : public FormBase {
public:
    double dDiam = 0;
    std::string sGra;
    std::string sBtxt;

    virtual void initForm() = 0;
    virtual QComboBox* cboBoltsDiam() = 0;
    virtual QComboBox* cboBoltsGrade() = 0;
};

FrmHelkoForm& FrmHelko();      // loads the staircase dialog on first reference
void UnloadFrmHelko();         // runs its closing; nothing when not loaded
FrmRailingForm& FrmRailing();
void UnloadFrmRailing();

// The text forms: captions of their labels, translated when the form loads.
std::string FrmStringCaption(const std::string& label);  // labSelP1, labSelP2, hide_str
std::string FrmErrorsCaption(const std::string& label);  // labErrSelPoints, labIncData, the step distribution refusals
void UnloadFrmString();
void UnloadFrmErrors();

// Shows the staircase dialog the way the command runs: modeless through the host, or modal.
void ShowFrmHelko();

} // namespace helko::ui
