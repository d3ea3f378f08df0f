// Modal display, position in points and control access of the component's forms.
#include "component/ui/UserForm.h"

#include "component/ui/Toolkit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

namespace helko::ui {

UserForm::UserForm(QWidget* parent) : QDialog(parent) {}

// Exits every loop still running in ShowModal, so each pending ShowModal returns once control gets
// back to it. The QPointer guard there then sees the form gone and leaves loops_ alone.
UserForm::~UserForm() {
    for (auto* loop : loops_) loop->exit();
}

void UserForm::ShowModal() {
    QPointer<UserForm> guard(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    // A handler run while showing, such as UserForm_Layout from showEvent, may already have hidden
    // the form. Returning here avoids waiting for a hide that has already happened.
    if (!isVisible()) return;
    QEventLoop loop;
    // Each nested ShowModal pushes its own loop, and setVisible(false) exits all of them, so one
    // hide ends every nested display.
    loops_.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    // The form may have been deleted while the loop ran. Then loops_ no longer exists and nothing
    // more may be touched.
    if (!guard) return;
    std::erase(loops_, &loop);
    // Modality is cleared only when the outermost display ends, so an inner display returning
    // leaves the outer one application-modal.
    if (loops_.empty()) setWindowModality(Qt::NonModal);
}

// hide() and close() both reach the form through this virtual, so every way of hiding ends the
// modal loops.
void UserForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (!visible)
        for (auto* loop : loops_) loop->exit();
}

double UserForm::Left() const {
    const int px = x();
    // The stored point value wins while it still rounds to the widget's pixel x. A Move to 10.3
    // then reads back 10.3 rather than a value rounded through pixels. Once the widget is placed
    // by other means, the pixel position is converted instead.
    return PointsToPixels(this, left_) == px ? left_ : PixelsToPoints(this, px);
}

double UserForm::Top() const {
    const int px = y();
    return PointsToPixels(this, top_) == px ? top_ : PixelsToPoints(this, px);
}

void UserForm::Move(double left, double top) {
    left_ = left;
    top_ = top;
    // The exact point values are kept first so Left and Top can return them unrounded.
    move(PointsToPixels(this, left), PointsToPixels(this, top));
}

QWidget* UserForm::Control(const std::string& name) const {
    // findChild searches all descendants by object name and returns null when none matches.
    // ControlText then returns an empty string, and SetControlValue changes nothing.
    return findChild<QWidget*>(QString::fromStdString(name));
}

std::string UserForm::ControlText(const std::string& name) const {
    QWidget* control = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A checkable button answers in the toolkit's truth values: "-1" when checked and "0"
        // otherwise.
        if (button->isCheckable()) return button->isChecked() ? "-1" : "0";
        return button->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    return {};
}

void UserForm::SetControlValue(const std::string& name, const QVariant& value) {
    QWidget* control = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value.toString());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only an exact item text is selected. An editable combo otherwise shows the text as
        // typed, and a fixed one is left with no selection (index -1).
        const int index = combo->findText(value.toString());
        if (index >= 0) combo->setCurrentIndex(index);
        else if (combo->isEditable()) combo->setEditText(value.toString());
        else combo->setCurrentIndex(-1);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->isCheckable()) {
            bool on = value.toBool();
            bool isNumber = false;
            const double n = value.toString().toDouble(&isNumber);
            // A value that parses as a number decides by being non-zero, so the text "-1" checks
            // the box and "0.0" unchecks it, whatever toBool made of it.
            if (isNumber) on = n != 0;
            button->setChecked(on);
        } else {
            button->setText(value.toString());
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value.toString());
    }
}

void UserForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only shows the program triggers raise the Layout handler.
    if (!event->spontaneous()) UserForm_Layout();
}

void UserForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops QDialog from closing itself, so CloseRequested alone decides
    // whether the form hides.
    event->ignore();
    CloseRequested();
}

// QDialog calls reject on Escape. Routing it to CloseRequested keeps Escape from hiding the dialog
// past the form's own Close handling.
void UserForm::reject() { CloseRequested(); }

} // namespace helko::ui
