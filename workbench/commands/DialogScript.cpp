// The dialog script's words: NAME=VALUE assignments of --set.
#include "workbench/commands/DialogScript.h"
#include "workbench/common/EchoText.h"

#include <stdexcept>

namespace wb {

ControlAssignment ParseAssignment(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--set " + Echo(text) + " is not NAME=VALUE");
    ControlAssignment a;
    std::string name = text.substr(0, eq);
    a.value = text.substr(eq + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos) {
        a.form = name.substr(0, dot);
        a.control = name.substr(dot + 1);
    } else {
        a.form = "FrmHelko";
        a.control = name;
    }
    if (a.form != "FrmHelko" && a.form != "FrmRailing")
        throw std::invalid_argument("--set " + Echo(text) + ": unknown form " + Echo(a.form) + " (FrmHelko or FrmRailing)");
    if (a.control.empty()) throw std::invalid_argument("--set " + Echo(text) + " names no control");
    return a;
}

} // namespace wb
