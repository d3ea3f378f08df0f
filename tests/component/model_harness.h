// A command opened by hand on the test workbench, so generation can be driven without the dialog.
#pragma once

#include "TestHost.h"

#include "component/access/ClHelko_Access.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace helko {

// The private steps of the flows that the tests check on their own.
struct AccessPeer {
    static bool CheckPoints(ClHelko_Access& a, const host::OptPoint& l, const host::OptPoint& u) {
        return a.CheckPoints(l, u);
    }
    static void InitLocalCS(ClHelko_Access& a) { a.InitLocalCS(); }
    static void LocalCSFromTube(ClHelko_Access& a) { a.LocalCSFromTube(); }
    static std::int32_t GetSelectedStaircase(ClHelko_Access& a) { return a.GetSelectedStaircase(); }
};

} // namespace helko

namespace helko::test {

struct StairSpec {
    host::Point p1{100, 200, 0};
    host::Point p2{100, 200, 3000};
    bool left = false;
    bool basePlate = true;
    bool lastStep = true;
    std::string database = "Checker plate treads (mm)";
    std::string step = "CP 900 / 22.5";
    double a = 22.5;
    double radius = 900;
    std::string tube = "CHS 168.3x5.0";
    host::Vector ucsX{1, 0, 0};
    host::Vector ucsY{0, 1, 0};
    // Applied after the step distribution is derived (n, S overrides and the like).
    std::function<void(ClHelko&)> tweak;
};

// Fills the command state the way a plain Run and its driver do, without running a flow.
class ManualCommand {
public:
    explicit ManualCommand(TestHost& host, bool advanced = false);
    ~ManualCommand();

    ClHelko& helko() { return *State().objHelko; }
    ClHelko_Access& access() { return *State().objAccess; }

    // A new staircase from the spec, generated without a dialog; answers the macro object id.
    std::int32_t Generate(const StairSpec& spec);
    // Everything Generate does before generating: points, local system, parameters, step distribution.
    void Prepare(const StairSpec& spec);
    // Sets up p1, p2 and the local system of the spec (as InitLocalCS does under the spec's user axes).
    void Place(const StairSpec& spec);

    TestHost& host;
};

// Runs the Update command on the object, through the loaded module.
void RunUpdate(TestHost& host, std::int32_t object, std::int32_t mode = 0);

// Element rows of the dump that belong to the macro object, with this creating operation.
std::vector<nlohmann::json> ElementsOf(const nlohmann::json& dump, std::int32_t macro, const std::string& op);
host::Point ToPoint(const nlohmann::json& j);

// Message boxes shown while f runs are answered and their texts collected.
std::vector<std::string> CollectMessageBoxes(const std::function<void()>& f, std::vector<int>* icons = nullptr);

} // namespace helko::test
