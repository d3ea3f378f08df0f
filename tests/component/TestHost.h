// A real workbench for component tests: a temporary SQLite document, the shipped catalogs and the loaded module.
#pragma once

#include "workbench/commands/HostRunner.h"
#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace helko::test {

// One QApplication for the whole test program (offscreen).
void EnsureApplication();

class TestHost {
public:
    explicit TestHost(wb::UnitSystem units = wb::UnitSystem::Metric);
    ~TestHost();

    std::filesystem::path dir;                 // private temporary folder: document and settings
    std::shared_ptr<wb::Document> document;
    std::shared_ptr<wb::Session> session;
    std::unique_ptr<wb::HostRunner> runner;
    std::vector<std::string> messages;         // everything Output.Show received
    std::deque<host::Point> points;            // answers to the point prompts, in order; empty = cancel

    nlohmann::json Dump(std::optional<std::int32_t> object = std::nullopt) const;
    // Elements of the dump with this creating operation (and, when given, this kind: the last argument).
    std::vector<nlohmann::json> Elements(const std::string& op) const;
    bool SawMessage(const std::string& text) const;
};

} // namespace helko::test
