// Placeholder staircase dialog until the real form lands: loads, shows nothing, unloads.
#include "component/ui/Forms.h"

#include "component/command/Start.h"

namespace helko::ui {
namespace {
class PlaceholderHelko : public FrmHelkoForm {
public:
    bool Visible() override { return false; }
    void Show(bool) override {}
    void Hide() override {}
    void Refresh() override {}
    void BringToFront() override {}
    host::WindowHandle hWnd() override { return 0; }
    QWidget* Widget() override { return nullptr; }
    std::string ControlText(const std::string&) override { return {}; }
    void SetControlValue(const std::string&, const host::Variant&) override {}
    std::int32_t BackColor(const std::string&) override { return kColorWindow; }
    void SetBackColor(const std::string&, std::int32_t) override {}
    void initForm() override {}
    void ApplyModification() override {}
    void UpdateLockArr(bool, bool) override {}
    void RefrCon() override {}
    void FillStepCombos() override {}
    void UpdateRailControls() override {}
    void RefrRailControlls() override {}
    void RefrConBP() override {}
    void EnabledRailingControls() override {}
};
std::unique_ptr<PlaceholderHelko> g_form;
} // namespace

FrmHelkoForm& FrmHelko() {
    if (!g_form) {
        g_form = std::make_unique<PlaceholderHelko>();
        State().bFrmHelkoLoaded = true;
    }
    return *g_form;
}

void UnloadFrmHelko() {
    if (!g_form) return;
    g_form.reset();
    State().bFrmHelkoLoaded = false;
    if (State().bAMacro) CloseCommand();
}

void ShowFrmHelko() {}

} // namespace helko::ui
