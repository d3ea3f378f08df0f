// Reading and writing the dialog controls a parameter is bound to: text boxes, combo boxes, check boxes, option buttons.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace wb {

enum class ControlKind { LineEdit, ComboBox, Button, Other };

ControlKind KindOf(const QWidget* control);

// The text the control holds now: a text box's text, a combo box's current (or typed) text.
std::string ControlText(const QWidget* control);

// Shows the text: text boxes take it, editable combos select the equal entry or take it as typed,
// drop-down lists select the equal entry (or, for numbers, the entry of equal value, or the entry that answers to
// the text as another name of it) and otherwise none.
void SetControlText(QWidget* control, const std::string& text);

// The item data role under which a list entry keeps another name it answers to (a bolt grade's counterpart in the
// other unit system).
constexpr int kEntryAliasRole = 0x0100 + 7;  // Qt::UserRole + 7

bool IsChecked(const QWidget* control);
// Unchecking an option button leaves its group without a choice, as the value says.
void SetChecked(QWidget* control, bool checked);

// Code of the chosen entry of a combo box (its item data); empty when nothing is chosen.
std::optional<int> ChosenCode(const QWidget* control);
// Selects the entry with that code; no entry is chosen when none has it.
void ChooseCode(QWidget* control, int code);

// What the user knows the control by: its caption, the label beside it, else its object name.
std::string ControlCaption(const QWidget* control);

} // namespace wb
