// The dialog script's words: values typed into named controls and the button that ends the dialog. The script itself
// runs on the Qt side (workbench/interactive/DialogScript.h).
#pragma once

#include <string>

namespace wb {

struct ControlAssignment {
    std::string form;     // "FrmHelko" unless the name says otherwise ("FrmRailing.txtPlateLength")
    std::string control;  // object name of the control
    std::string value;    // as typed; check boxes and option buttons take 1 or 0, lists an entry's text
};

// Parses "txtStepNumber=16" or "FrmRailing.txtPlateLength=180"; throws std::invalid_argument on a malformed text.
ControlAssignment ParseAssignment(const std::string& text);

enum class FinalButton { None, OK, ApplyAndClose, Close };  // Close leaves without generating

} // namespace wb
