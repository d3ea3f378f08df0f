// The text forms FrmString and FrmErrors: translated label captions that the flows read as prompts and messages.
#include "component/ui/Forms.h"

#include "component/command/OnError.h"
#include "component/command/Start.h"

#include "ui_FrmErrors.h"
#include "ui_FrmString.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <map>

using host::Use;

namespace helko::ui {
namespace {

// One hidden form: its widget (when a widget application runs), its translator and the captions read so far.
template <class UiForm>
struct TextForm {
    const char* name;
    bool CommandState::*loaded;
    std::map<std::string, std::string> defaults;  // captions as designed, used when no widget can exist
    // Deleted by Unload; at process exit a form still loaded is left to the system, after Qt is gone.
    QWidget* widget = nullptr;
    std::shared_ptr<host::Translator> objTranslator;

    void Load() {
        auto& s = State();
        s.*loaded = true;
        // Widgets live on the application's thread only; elsewhere the designed captions serve.
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (app && QThread::currentThread() == app->thread()) {
            widget = new QWidget;
            UiForm form;
            form.setupUi(widget);
            widget->hide();
        }
        objTranslator = Use(s.objUtils).Translator();
        if (widget) {
            const std::string tag = widget->property("Tag").toString().toStdString();
            const std::string translated = Use(objTranslator).TranslateForm("StrHelko", widget, name, tag, "DELM");
            widget->setProperty("Tag", QString::fromStdString(translated));
        }
    }

    std::string Caption(const std::string& label) {
        if (!(State().*loaded)) Load();
        if (widget) {
            if (auto* l = widget->findChild<QLabel*>(QString::fromStdString(label))) return l->text().toStdString();
            throw host::HostError(host::errNotFound, "Control not found: " + label);
        }
        auto it = defaults.find(label);
        if (it == defaults.end()) throw host::HostError(host::errNotFound, "Control not found: " + label);
        return it->second;
    }

    void Unload() {
        State().*loaded = false;
        objTranslator.reset();
        delete widget;
        widget = nullptr;
    }
};

TextForm<Ui::FrmString>& StringForm() {
    static TextForm<Ui::FrmString> form{
        "FrmString",
        &CommandState::bFrmStringLoaded,
        {{"labSelP1", "Specify insertion point on lower level :"},
         {"labSelP2", "Specify point on upper level :"},
         {"hide_str", "Press Escape to return to the spiral staircase form:"}},
        nullptr,
        {}};
    return form;
}

TextForm<Ui::FrmErrors>& ErrorsForm() {
    static TextForm<Ui::FrmErrors> form{
        "FrmErrors",
        &CommandState::bFrmErrorsLoaded,
        {{"labErrSelPoints", "Selected points do not meet criteria of spiral staircase construction!"},
         {"labIncData", "Incorrect data."},
         {"labErrStepAngle", "The step angle must be greater than 0 and less than 90 degrees. The step distribution was not changed."},
         {"labErrLevelDiff", "The level difference must be greater than 0. The step distribution was not changed."},
         {"labErrManySteps", "The level difference needs more than 32767 steps. The step distribution was not changed."},
         {"labErrFewSteps", "The level difference is too small for one step. The step distribution was not changed."}},
        nullptr,
        {}};
    return form;
}

} // namespace

std::string FrmStringCaption(const std::string& label) { return StringForm().Caption(label); }
std::string FrmErrorsCaption(const std::string& label) { return ErrorsForm().Caption(label); }

void UnloadFrmString() {
    if (State().bFrmStringLoaded || StringForm().widget) StringForm().Unload();
}

void UnloadFrmErrors() {
    if (State().bFrmErrorsLoaded || ErrorsForm().widget) ErrorsForm().Unload();
}

} // namespace helko::ui
