// What the window's tests share: documents made by running helko, a shown window, waiting on the event loop,
// and clicks into the 3D view.
#pragma once

#include "HelkoProcess.h"
#include "workbench/studio/MainWindow.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace studio_test {

class StudioTest : public ::testing::Test {
protected:
    helko::e2e::Workspace ws;
    std::unique_ptr<wb::studio::MainWindow> window;

    // The window runs in this process: it reads the same settings folder as the helko runs of the test, never one
    // that tests running beside it write last-used values to.
    void SetUp() override;
    void TearDown() override;

    // helko as a user runs it, with this test's own settings folder; fails the test when it fails.
    helko::e2e::Result Helko(const std::vector<std::string>& args);
    // A document holding one staircase made by `helko create` with these points (and dialog entries).
    std::string MakeStaircase(const std::string& name, const std::string& lower = "0,0,0",
                              const std::string& upper = "0,0,3000", const std::vector<std::string>& sets = {});
    // A staircase with its railing, so it has posts, rails and their connections.
    std::string MakeRailedStaircase(const std::string& name) {
        return MakeStaircase(name, "0,0,0", "0,0,3000", {"chkGenRailing=1"});
    }
    nlohmann::json DumpOf(const std::string& document);

    // A window shown on the display with the document open.
    wb::studio::MainWindow& Show(const std::string& document);
};

// Processes events until the condition holds or the time is up; answers the condition.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000);
// A loaded form of the component by its name, when visible.
QWidget* VisibleForm(const char* name);
void ClickView(wb::studio::MainWindow& window, const QPoint& at);
// Elements of the dump that are solids of their own (a creation, not a change such as holes or a fit).
std::size_t SolidCount(const nlohmann::json& dump);
// A widget position where a click hits the element's own solid.
std::optional<QPoint> PointOnElement(wb::studio::MainWindow& window, int element);

} // namespace studio_test
