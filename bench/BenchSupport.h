// What every benchmark needs before it runs: one offscreen application and a private folder.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace helko::bench {

inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "helko_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone when the dialogs' windows are torn down.
    static auto* app = new QApplication(argc, argv);
    (void)app;
}

// A fresh folder with a settings subfolder, so benchmarks never touch the user's own.
inline std::filesystem::path TempDir(const std::string& tag = "run") {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("helko-bench-" + tag + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "config");
    return dir;
}

} // namespace helko::bench
