// Reading a loaded form's controls as a script meets them.
#include "workbench/interactive/ControlReading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace wb {

using commands::ControlInfo;

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

// Returns nullopt for any widget a script cannot name or type into.
std::optional<ControlInfo> Describe(QWidget* w) {
    ControlInfo c;
    c.name = Text(w->objectName());
    // A widget with a true "Locked" property is reported off, just as DialogScript::Type refuses
    // it.
    c.enabled = w->isEnabled() && !w->property("Locked").toBool();
    // Range and unit come from dynamic properties. A widget without them gets empty strings.
    c.range = Text(w->property("helkoRange").toString());
    c.unit = Text(w->property("helkoUnit").toString());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A line edit whose parent is a combo box is the combo's own editor, so the combo is
        // reported instead.
        if (edit->parentWidget() && qobject_cast<QComboBox*>(edit->parentWidget())) return std::nullopt;
        c.kind = "text box";
        c.value = Text(edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        c.kind = combo->isEditable() ? "editable list" : "list";
        c.value = Text(combo->currentText());
        for (int i = 0; i < combo->count(); ++i) c.entries.push_back(Text(combo->itemText(i)));
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        c.kind = "check box";
        // Checked state is given as "1" or "0", the same values Type accepts.
        c.value = box->isChecked() ? "1" : "0";
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        c.kind = "option button";
        c.value = option->isChecked() ? "1" : "0";
    } else {
        return std::nullopt;
    }
    // Qt's own parts of composite widgets are no controls of the dialog.
    if (c.name.empty() || c.name.rfind("qt_", 0) == 0) return std::nullopt;
    return c;
}

} // namespace

// A null form gives an empty list. findChildren searches recursively, so controls nested in frames
// or tabs are included.
std::vector<ControlInfo> ReadControls(QWidget* form) {
    std::vector<ControlInfo> controls;
    if (!form) return controls;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (auto c = Describe(w)) controls.push_back(std::move(*c));
    return controls;
}

} // namespace wb
