// A form of the dialog toolkit on a QDialog: modal display that hiding ends, nestable; position in points; first layout.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QEventLoop;

namespace helko::ui {

class UserForm : public QDialog {
    Q_OBJECT
public:
    explicit UserForm(QWidget* parent = nullptr);
    ~UserForm() override;

    // Shows the form application-modal and returns when it is hidden or unloaded. A form hidden from
    // inside one of its own handlers and shown modally again runs a nested display, so this never refuses.
    void ShowModal();
    void setVisible(bool visible) override;

    double Left() const;
    double Top() const;
    void Move(double left, double top);

    QWidget* Control(const std::string& name) const;
    std::string ControlText(const std::string& name) const;
    void SetControlValue(const std::string& name, const QVariant& value);

protected:
    // The toolkit's Layout event; every show of the form raises one.
    virtual void UserForm_Layout() {}
    // The window's close button and Escape act like the form's Close button.
    virtual void CloseRequested() { hide(); }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::vector<QEventLoop*> loops_;
    double left_ = 0, top_ = 0;  // as last set in points, so a position survives the pixel rounding
};

} // namespace helko::ui
