// helko new, list and dump: the document commands that need no component.
#include "workbench/app/Commands.h"

#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace wb::app {

namespace {
std::string Param(const nlohmann::json& params, int id) {
    const auto key = std::to_string(id);
    return params.contains(key) ? params[key].get<std::string>() : std::string();
}

bool SwitchOn(const std::string& text) {
    try {
        return !text.empty() && std::stod(text) != 0.0;
    } catch (const std::exception&) {
        return text == "True" || text == "true";
    }
}
} // namespace

int RunNew(const NewOptions& o) {
    if (std::filesystem::exists(o.document))
        throw std::runtime_error(o.document.string() + " already exists; helko new never overwrites a file");
    Document::Create(o.document, o.units == "imperial" ? UnitSystem::Imperial : UnitSystem::Metric);
    std::cout << "created " << (o.units == "imperial" ? "an imperial" : "a metric") << " document "
              << o.document.string() << '\n';
    return 0;
}

int RunList(const std::filesystem::path& path) {
    const auto document = Document::Open(path);
    const auto dump = Dump(*document, std::nullopt);
    const bool imperial = dump.value("units", "metric") == "imperial";
    const char* unit = imperial ? "in" : "mm";
    for (const auto& m : dump["macros"]) {
        if (m.value("type", "") != "HELKO") continue;
        const auto& params = m["params"];
        const auto& pos = m["position"];
        char line[512];
        std::snprintf(line, sizeof line, "%d  at (%.*f, %.*f, %.*f)  level difference %s %s  %s steps  rotation %s deg  %s  railing %s",
                      m["id"].get<int>(), imperial ? 2 : 0, pos[0].get<double>(), imperial ? 2 : 0, pos[1].get<double>(),
                      imperial ? 2 : 0, pos[2].get<double>(), Param(params, 3).c_str(), unit,
                      Param(params, 18).c_str(), Param(params, 24).c_str(),
                      SwitchOn(Param(params, 7)) ? "left" : "right", SwitchOn(Param(params, 40)) ? "on" : "off");
        std::cout << line << '\n';
    }
    return 0;
}

int RunDump(const std::filesystem::path& path, std::optional<std::int32_t> object) {
    const auto document = Document::Open(path);
    std::cout << Dump(*document, object).dump(2) << '\n';
    return 0;
}

} // namespace wb::app
