// The dialog tests' harness: an open Create command, typing into controls, modal displays driven from the event loop.
#include "dialog_harness.h"

#include "workbench/interactive/DialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace helko::test {

// The two picked points are set before the command runs, because the advanced Create reads them to
// get the rise of the staircase.
OpenDialog::OpenDialog(TestHost& h, double rise) : host(h) {
    host.points = {host::Point{0, 0, 0}, host::Point{0, 0, rise}};
    host.runner->RunAdvanced("StrHelko4.StrHelkoCreate");
}

OpenDialog::~OpenDialog() {
    // A test may already have closed the dialog, so it is unloaded only if still loaded; the flush
    // then runs its deferred deletion so the next test starts without a leftover form.
    if (State().bFrmHelkoLoaded) ui::UnloadFrmHelko();
    FlushDeletes();
}

QWidget* Helko() { return ui::FrmHelko().Widget(); }

QWidget* Railing() { return ui::FrmRailing().Widget(); }

void Type(const char* control, const std::string& value, QWidget* form) {
    wb::DialogScript::Type(form ? form : Helko(), control, value);
}

std::string TextOf(const char* control, QWidget* form) {
    // The text is read by control kind; an unknown name gives a marker text, so the caller's
    // comparison fails and shows the name.
    QWidget* w = Ctl(control, form);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked() ? "1" : "0";
    return "<no control " + std::string(control) + ">";
}

void Preset(std::shared_ptr<host::ParamCtrl> ClHelko::*param, double value) {
    auto& form = ui::FrmHelko();
    // While bFromCode is set, the dialog's change handlers treat the write as coming from code
    // rather than from the user; Sync(false) then pushes the value into the control.
    form.bFromCode = true;
    auto& p = *(State().objHelko.get()->*param);
    p.SetNumber(value, -1);
    p.Sync(false);
    form.bFromCode = false;
}

void WhileModal(const std::function<void()>& f, const std::function<void()>& open) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        // open() blocks in the modal display's own event loop, and the 10 ms timer fires inside
        // it. The timer waits until a modal widget exists, then stops and deletes itself before
        // calling f, so f runs once.
        if (!QApplication::activeModalWidget()) return;
        timer->stop();
        timer->deleteLater();
        f();
    });
    timer->start(10);
    open();
}

void FlushDeletes() {
    // Deferred deletions are not run by processEvents outside a running event loop, so they are
    // sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace helko::test
