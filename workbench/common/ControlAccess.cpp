// Qt side of the parameter binding: text, check state, list-entry codes and captions of bound controls.
#include "workbench/common/ControlAccess.h"

#include "workbench/common/NumberText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace wb {

namespace {

std::string Std(const QString& s) { return s.toStdString(); }

// Finds the entry in three passes of falling strictness: exact item text, then the alias under
// kEntryAliasRole, then numeric value; it returns -1 when none matches. The alias pass is skipped
// for empty text, so entries without an alias never match.
int FindEntry(const QComboBox* combo, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == wanted) return i;
    for (int i = 0; i < combo->count(); ++i)
        if (!wanted.isEmpty() && combo->itemData(i, kEntryAliasRole).toString() == wanted) return i;
    // Numbers match by value, so "10" finds an entry "10.0" and "90.00" an entry "90".
    if (const auto number = ParseUserNumber(text)) {
        for (int i = 0; i < combo->count(); ++i) {
            const auto entry = ParseUserNumber(Std(combo->itemText(i)));
            if (entry && *entry == *number) return i;
        }
    }
    return -1;
}

// Label text without mnemonic marks and the trailing colon.
std::string CleanCaption(QString text) {
    // A doubled "&&" is parked as a control character, the single marks are removed, then each
    // parked one comes back as one "&": "&Step && Rise:" gives "Step & Rise".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('='))) text = text.chopped(1).trimmed();
    return Std(text);
}

} // namespace

ControlKind KindOf(const QWidget* control) {
    if (qobject_cast<const QLineEdit*>(control)) return ControlKind::LineEdit;
    if (qobject_cast<const QComboBox*>(control)) return ControlKind::ComboBox;
    if (qobject_cast<const QAbstractButton*>(control)) return ControlKind::Button;
    return ControlKind::Other;
}

// A label's text is read here too, although KindOf reports a label as Other; any other widget
// gives an empty string.
std::string ControlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return Std(edit->text());
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return Std(combo->currentText());
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return Std(button->text());
    if (auto* label = qobject_cast<const QLabel*>(control)) return Std(label->text());
    return {};
}

// Buttons and other widgets are left unchanged; only text boxes, combos and labels take text.
void SetControlText(QWidget* control, const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QString::fromStdString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = FindEntry(combo, text);
        if (combo->isEditable()) {
            // Only an exact text match selects the entry; a match by alias or by value leaves the
            // text as typed, so "10" stays "10" rather than becoming "10.0".
            if (index >= 0 && combo->itemText(index) == QString::fromStdString(text)) combo->setCurrentIndex(index);
            else combo->setEditText(QString::fromStdString(text));
        } else {
            // With no matching entry the index is -1, which clears the list's selection.
            combo->setCurrentIndex(index);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(QString::fromStdString(text));
    }
}

bool IsChecked(const QWidget* control) {
    auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && button->isChecked();
}

void SetChecked(QWidget* control, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) return;
    if (!checked && button->isChecked() && button->autoExclusive()) {
        // An exclusive button refuses to uncheck itself; let it, just this once.
        button->setAutoExclusive(false);
        button->setChecked(false);
        // Restored so the button keeps its group behaviour for later clicks.
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

std::optional<int> ChosenCode(const QWidget* control) {
    auto* combo = qobject_cast<const QComboBox*>(control);
    if (!combo || combo->currentIndex() < 0) return std::nullopt;
    bool ok = false;
    // The code is the item data under Qt::UserRole; data that does not convert to an int gives no
    // code.
    const int code = combo->currentData(Qt::UserRole).toInt(&ok);
    if (!ok) return std::nullopt;
    return code;
}

void ChooseCode(QWidget* control, int code) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) return;
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        // The ok test keeps entries without item data, which convert to 0, from matching code 0.
        if (combo->itemData(i, Qt::UserRole).toInt(&ok) == code && ok) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

std::string ControlCaption(const QWidget* control) {
    if (!control) return {};
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const std::string caption = CleanCaption(button->text());
        if (!caption.empty()) return caption;
    }
    // Labels are searched in the whole window; the first non-empty label whose buddy is this
    // control wins.
    const QWidget* window = control->window();
    const auto labels = window->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() == control) {
            const std::string caption = CleanCaption(label->text());
            if (!caption.empty()) return caption;
        }
    }
    // Forms name a control's label after it: txtStepNumber beside labStepNumber or lblStepNumber.
    const QString name = control->objectName();
    // For "txtStepNumber" the stem is 3 and the rest is "StepNumber", so "labStepNumber",
    // "lblStepNumber" and "labelStepNumber" are tried in that order. A name all in lower case, or
    // starting with a capital, skips this step.
    qsizetype stem = 0;
    while (stem < name.size() && name[stem].isLower()) ++stem;
    if (stem > 0 && stem < name.size()) {
        const QString rest = name.mid(stem);
        for (const char* prefix : {"lab", "lbl", "label"}) {
            if (auto* label = window->findChild<QLabel*>(QLatin1String(prefix) + rest)) {
                const std::string caption = CleanCaption(label->text());
                if (!caption.empty()) return caption;
            }
        }
    }
    // The object name is the last resort and may itself be empty.
    return Std(name);
}

} // namespace wb
