// Opens the staircase dialog through a real Create on the test workbench, and types into its controls.
#pragma once

#include "TestHost.h"

#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailingConnection.h"
#include "component/ui/Forms.h"

#include <QWidget>

#include <functional>
#include <string>

namespace helko::test {

// An advanced Create from (0, 0, 0) to (0, 0, rise) left open with its modeless dialog; closed at the end.
class OpenDialog {
public:
    explicit OpenDialog(TestHost& host, double rise = 3000);
    ~OpenDialog();
    TestHost& host;
};

QWidget* Helko();    // the staircase dialog as a widget
QWidget* Railing();  // the railing connection dialog as a widget

template <class T = QWidget>
T* Ctl(const char* name, QWidget* form = nullptr) {
    return (form ? form : Helko())->findChild<T*>(QString::fromLatin1(name));
}

// As a user types it (line edits and editable lists) or chooses it (lists, check boxes 1/0).
void Type(const char* control, const std::string& value, QWidget* form = nullptr);
std::string TextOf(const char* control, QWidget* form = nullptr);

// Writes a parameter's value into its control without waking the dialog's handlers.
void Preset(std::shared_ptr<host::ParamCtrl> ClHelko::*param, double value);

// Runs f from the event loop while a modal display is open, then returns when that display ends.
void WhileModal(const std::function<void()>& f, const std::function<void()>& open);

// Deferred deletions of unloaded forms run now.
void FlushDeletes();

} // namespace helko::test
