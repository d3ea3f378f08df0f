// What every benchmark needs before it runs: one application, a private folder, staircases made by the component.
#pragma once

#include "workbench/commands/Commands.h"
#include "workbench/interactive/InteractiveSide.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace helko::bench {

// Offscreen unless told otherwise; the window's benchmarks draw with OpenGL, so they take the X platform.
inline void EnsureApplication(bool window = false) {
    // The staircases measured stay the dialog's first choices, not the shipped last-used values.
    setenv("HELKO_NO_SHIPPED_DEFAULTS", "1", 0);
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", window ? "xcb" : "offscreen", window ? 1 : 0);
    static int argc = 1;
    static char name[] = "helko_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone when the dialogs' windows are torn down.
    static auto* app = new QApplication(argc, argv);
    (void)app;
}

// What the benchmarks run the component with, as the program does.
inline wb::DialogSide& Dialogs() {
    static const auto side = wb::MakeInteractiveSide();
    return *side;
}

// A fresh folder with a settings subfolder, so benchmarks never touch the user's own.
inline std::filesystem::path TempDir(const std::string& tag = "run") {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("helko-bench-" + tag + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "config");
    return dir;
}

// `count` staircases from 0 to 3000 mm created through the commands service, side by side 4 m apart,
// `perRow` to a row, each with the dialog entries given.
inline void CreateStaircases(const wb::commands::DocumentRef& doc, int count, int perRow,
                             const std::vector<std::string>& assignments) {
    for (int i = 0; i < count; ++i) {
        wb::commands::CreateOptions o;
        o.document = doc;
        const double x = 4000.0 * (i % perRow), y = 4000.0 * (i / perRow);
        o.points = {{x, y, 0.0}, {x, y, 3000.0}};
        o.dialog.assignments = assignments;
        if (wb::commands::Create(o, Dialogs()).outcome != wb::commands::Outcome::Done)
            throw std::runtime_error("creating the staircase failed");
    }
}

} // namespace helko::bench
