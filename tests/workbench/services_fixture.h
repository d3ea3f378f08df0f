// Shared set-up of the dialog-service tests: one offscreen application, a session with a small catalogue.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace svc {

inline QApplication& App() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    // Widget tests never need a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "services_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A few real sizes: enough to tell catalogue answers from the fallback rule.
inline std::shared_ptr<wb::Catalogs> SmallCatalogs() {
    auto c = std::make_shared<wb::Catalogs>();
    using wb::UnitSystem;
    c->bolts.sizes = {{"M12", UnitSystem::Metric, 12, 13},     {"M16", UnitSystem::Metric, 16, 18},
                      {"M20", UnitSystem::Metric, 20, 22},     {"M24", UnitSystem::Metric, 24, 26},
                      {"1/2\"", UnitSystem::Imperial, 0.5, 0.5625}, {"5/8\"", UnitSystem::Imperial, 0.625, 0.6875}};
    c->bolts.metricGrades = {"4.6", "8.8", "10.9"};
    c->bolts.imperialGrades = {"A307", "A325", "A490"};
    c->bolts.metricLengths = {40, 50, 60};
    c->bolts.imperialLengths = {1.5, 2, 2.5};
    c->metricPlateThicknesses = {8, 10, 12};
    c->imperialPlateThicknesses = {0.25, 0.375, 0.5};
    c->families = {{"Columns", "Profile"}, {"Stairs", "Additional Elements"}, {"Railings", "Profile"}};
    c->stepDatabases = {{"helko_b.db", "B", "Helko", "Grating steps", {}},
                        {"other.db", "O", "Other", "Not a step", {}},
                        {"helko_a.db", "A", "Helko", "Chequer plate steps", {}}};
    return c;
}

struct SessionFixture {
    QTemporaryDir config;
    std::shared_ptr<wb::Session> session = std::make_shared<wb::Session>();
    std::vector<std::string> output;

    SessionFixture() {
        App();
        session->catalogs = SmallCatalogs();
        session->configDir = config.path().toStdString();
        session->output = [this](const std::string& s) { output.push_back(s); };
    }
};

} // namespace svc
