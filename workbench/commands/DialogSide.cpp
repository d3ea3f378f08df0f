// The one dialogs' side of the process, as the program installed it.
#include "workbench/commands/DialogSide.h"

#include <mutex>
#include <stdexcept>

namespace wb {

namespace {

struct InstalledSide {
    std::mutex mutex;
    std::shared_ptr<DialogSide> side;
};

// Built on first use, so a side installed while static objects are made finds it ready.
InstalledSide& Installed() {
    static InstalledSide installed;
    return installed;
}

} // namespace

void InstallDialogSide(std::shared_ptr<DialogSide> side) {
    auto& installed = Installed();
    std::lock_guard<std::mutex> lock(installed.mutex);
    installed.side = std::move(side);
}

std::shared_ptr<DialogSide> InstalledDialogSide() {
    auto& installed = Installed();
    std::lock_guard<std::mutex> lock(installed.mutex);
    return installed.side;
}

std::shared_ptr<DialogSide> RequireDialogSide() {
    auto side = InstalledDialogSide();
    if (!side) throw std::runtime_error("this program cannot show the component's dialogs (no dialogs' side installed)");
    return side;
}

} // namespace wb
