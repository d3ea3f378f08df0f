// The dialog script on Qt: finding forms and controls, typing values, answering message boxes.
#include "workbench/interactive/DialogScript.h"
#include "workbench/common/EchoText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>

namespace wb {

// Pending single-shot lambdas use `context` as their receiver, so they are dropped when the script
// and its Timer are destroyed and never run with a dangling `this`.
struct DialogScript::Timer {
    QTimer timer;
    QObject context;  // delayed steps die with the script, never touching a later dialog
};

DialogScript::DialogScript(std::vector<ControlAssignment> assignments, FinalButton finalButton,
                           std::function<void(const std::string&)> report)
    : assignments_(std::move(assignments)), finalButton_(finalButton), report_(std::move(report)),
      timer_(std::make_unique<Timer>()) {}

DialogScript::~DialogScript() = default;

// Every 15 ms Tick runs on the event loop. The lambda's `this` stays valid because the timer is
// owned by the script.
void DialogScript::Start() {
    QObject::connect(&timer_->timer, &QTimer::timeout, [this] { Tick(); });
    timer_->timer.start(15);
}

// Only top-level widgets are searched. The first with that object name is returned, or nullptr
// when none has it.
QWidget* DialogScript::FindForm(const std::string& name) {
    const auto wanted = QString::fromStdString(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted) return w;
    return nullptr;
}

// Each visible message box has its text reported first. It is then answered with its default
// button, else its Ok button, else its first button, or rejected if it has no buttons at all.
void DialogScript::AnswerMessageBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        if (report_) report_(box->text().toStdString());
        QAbstractButton* button = box->defaultButton();
        if (!button) button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button)
            button->click();
        else
            box->reject();
    }
}

// Message boxes are answered on every tick, also after the run has begun. started_ makes sure Run
// is scheduled only once.
void DialogScript::Tick() {
    AnswerMessageBoxes();
    if (started_) return;
    QWidget* form = FindForm("FrmHelko");
    if (!form || !form->isVisible()) return;
    started_ = true;
    // Leave the current event first, so the dialog's own opening has settled.
    QTimer::singleShot(0, &timer_->context, [this, form] { Run(form); });
}

// Checks run in order: the name is found anywhere under the form, then the control must be enabled
// and not locked, and only then is the value applied by the control's type.
void DialogScript::Type(QWidget* form, const std::string& control, const std::string& value) {
    auto* w = form->findChild<QWidget*>(QString::fromStdString(control));
    if (!w) throw std::runtime_error("unknown control " + Echo(control));
    const auto v = QString::fromStdString(value);
    if (!w->isEnabled()) throw std::runtime_error("control " + Echo(control) + " is switched off and takes no value");
    // A locked control shows a derived value; the dialog keeps it, a user cannot type there.
    if (w->property("Locked").toBool()) throw std::runtime_error("control " + Echo(control) + " is read only");
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly()) throw std::runtime_error("control " + Echo(control) + " is read only");
        edit->setFocus();
        edit->selectAll();
        edit->insert(v);  // emits textEdited and textChanged, as typing does
        // insert does not emit editingFinished, so it is emitted here, as leaving the box would
        // do.
        emit edit->editingFinished();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // In an editable list, a matching entry is picked and activated as a user would. Any other
        // text is typed into the editor without activation.
        if (combo->isEditable()) {
            const int index = combo->findText(v);
            if (index >= 0) {
                combo->setCurrentIndex(index);
                emit combo->activated(index);
            } else {
                combo->lineEdit()->selectAll();
                combo->lineEdit()->insert(v);
            }
            return;
        }
        const int index = combo->findText(v);
        // A fixed list takes only the exact text of one of its entries.
        if (index < 0) throw std::runtime_error("list " + Echo(control) + " has no entry " + Echo(value));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        if (value != "1" && value != "0") throw std::runtime_error("check box " + Echo(control) + " takes 1 or 0");
        // The box is clicked only when its state must change, so its handlers run as for a user's
        // click.
        if (box->isChecked() != (value == "1")) box->click();
        return;
    }
    if (auto* option = qobject_cast<QRadioButton*>(w)) {
        if (value != "1" && value != "0") throw std::runtime_error("option button " + Echo(control) + " takes 1 or 0");
        // An option button cannot be cleared directly. "0" is accepted only if it is already off.
        if (value == "1") {
            if (!option->isChecked()) option->click();
        } else if (option->isChecked()) {
            throw std::runtime_error("option button " + Echo(control) + " is switched off by choosing another one");
        }
        return;
    }
    throw std::runtime_error("control " + Echo(control) + " takes no typed value");
}

// onOpen runs first, then every assignment in order with message boxes answered after each one.
// The first error closes the dialog without OK; otherwise the final button is pressed.
void DialogScript::Run(QWidget* helko) {
    auto clickButton = [&](QWidget* form, const char* name) {
        auto* button = form->findChild<QAbstractButton*>(name);
        if (!button) throw std::runtime_error(std::string("the dialog has no button ") + name);
        button->click();
    };
    if (onOpen_) onOpen_(helko);
    try {
        for (const auto& a : assignments_) {
            // Other forms are looked up at each assignment, so a form that appears only after
            // earlier steps is still found.
            QWidget* form = a.form == "FrmHelko" ? helko : FindForm(a.form);
            if (!form) throw std::runtime_error("form " + Echo(a.form) + " is not loaded");
            Type(form, a.control, a.value);
            AnswerMessageBoxes();
        }
    } catch (const std::exception& e) {
        error_ = e.what();
        // Nothing is generated: leave without OK.
        if (helko) clickButton(helko, "btnClose");
        done_ = true;
        return;
    }
    try {
        if (finalButton_ == FinalButton::OK) {
            clickButton(helko, "btnOK");
            // OK that leaves the dialog open means the data were refused: report it and close without generating.
            QTimer::singleShot(100, &timer_->context, [this] {
                QWidget* form = FindForm("FrmHelko");
                if (!form || !form->isVisible()) return;
                if (error_.empty()) error_ = "the staircase dialog did not accept the values";
                if (auto* close = form->findChild<QAbstractButton*>("btnClose")) close->click();
            });
        } else if (finalButton_ == FinalButton::Close) {
            clickButton(helko, "btnClose");
        } else if (finalButton_ == FinalButton::ApplyAndClose) {
            clickButton(helko, "btnApply");
            // Apply may be posted to the host: close once the posted command has run.
            QTimer::singleShot(50, &timer_->context, [] {
                if (QWidget* form = FindForm("FrmHelko")) {
                    if (auto* close = form->findChild<QAbstractButton*>("btnClose")) close->click();
                }
            });
        }
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    // done_ is set as soon as the button is pressed, before any delayed closing step has run.
    done_ = true;
}

} // namespace wb
