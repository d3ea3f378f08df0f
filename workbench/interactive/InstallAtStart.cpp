// Linked into a test or benchmark program, installs the dialogs' side before main runs, as the helko program does
// first thing.
#include "workbench/interactive/InteractiveSide.h"

namespace {

const bool g_installed = [] {
    wb::InstallInteractiveSide();
    return true;
}();

} // namespace
