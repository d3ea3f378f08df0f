// What every component form answers the toolkit way, given once for all forms by the UserForm it is.
#pragma once

#include "component/ui/Forms.h"
#include "component/ui/Toolkit.h"
#include "component/ui/UserForm.h"

#include <QString>

namespace helko::ui {

template <class Form>
class FormAdapter : public UserForm, public Form {
public:
    using UserForm::UserForm;

    bool Visible() override { return isVisible(); }
    void Show(bool modal) override {
        if (modal)
            ShowModal();
        else
            show();
    }
    void Hide() override { hide(); }
    void Refresh() override { repaint(); }
    void BringToFront() override { ui::BringToFront(this); }
    host::WindowHandle hWnd() override { return WindowHandle(this); }
    QWidget* Widget() override { return this; }
    std::string ControlText(const std::string& control) override { return UserForm::ControlText(control); }
    // Numbers reach a control as their text, written as the host writes numbers.
    void SetControlValue(const std::string& control, const host::Variant& value) override {
        const QString text = value.IsNumber() ? QString::fromStdString(host::Variant::FormatNumber(value.ToNumber()))
                             : value.IsText() ? QString::fromStdString(value.ToText())
                                              : QString();
        UserForm::SetControlValue(control, text);
    }
    std::int32_t BackColor(const std::string& control) override { return ui::BackColor(Control(control)); }
    void SetBackColor(const std::string& control, std::int32_t oleColor) override {
        ui::SetBackColor(Control(control), oleColor);
    }
};

} // namespace helko::ui
