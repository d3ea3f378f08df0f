// Placeholder railing connection dialog until the real form lands.
#include "component/ui/Forms.h"

#include "component/command/Start.h"

namespace helko::ui {
namespace {
class PlaceholderRailing : public FrmRailingForm {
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
    QComboBox* cboBoltsDiam() override { return nullptr; }
    QComboBox* cboBoltsGrade() override { return nullptr; }
};
std::unique_ptr<PlaceholderRailing> g_form;
} // namespace

FrmRailingForm& FrmRailing() {
    if (!g_form) {
        g_form = std::make_unique<PlaceholderRailing>();
        State().bFrmRailingLoaded = true;
    }
    return *g_form;
}

void UnloadFrmRailing() {
    if (!g_form) return;
    g_form.reset();
    State().bFrmRailingLoaded = false;
}

} // namespace helko::ui
