// Shared fixture bits for the parameter-object tests: a widget application and a private settings folder.
#pragma once

#include "workbench/modelserver/Session.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace wbtest {

// Widgets need a QApplication; whichever test runs first creates the one of the process.
inline void EnsureWidgetApp() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // never a display
    static int argc = 1;
    static char name[] = "workbench_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// A session whose settings folder is a fresh temporary directory and whose output is collected.
struct TestSession {
    TestSession() {
        EnsureWidgetApp();
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("helko-params-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        session = std::make_shared<wb::Session>();
        session->configDir = dir;
        session->output = [this](const std::string& text) { messages.push_back(text); };
    }
    ~TestSession() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    std::filesystem::path dir;
    std::shared_ptr<wb::Session> session;
    std::vector<std::string> messages;
};

} // namespace wbtest
