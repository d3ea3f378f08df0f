// The component tests' workbench: temporary document and settings, captured messages, queued points.
#include "TestHost.h"

#include "workbench/interactive/InteractiveSide.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace helko::test {

// The program's own side: its application, event loop and the common library's services.
wb::DialogSide& Dialogs() {
    static const auto side = wb::MakeInteractiveSide();
    return *side;
}

void EnsureApplication() { Dialogs().EnsureApplication(false); }

TestHost::TestHost(wb::UnitSystem units) {
    EnsureApplication();
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("helko-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir / "config");
    document = wb::Document::Create(dir / "doc.helko", units);
    session = wb::HostRunner::MakeSession(document);
    session->configDir = dir / "config";
    session->output = [this](const std::string& m) { messages.push_back(m); };
    session->pointSource = [this](const std::string&) -> host::OptPoint {
        if (points.empty()) return std::nullopt;
        const auto p = points.front();
        points.pop_front();
        return p;
    };
    runner = std::make_unique<wb::HostRunner>(session, Dialogs());
}

TestHost::~TestHost() {
    runner.reset();
    session.reset();
    document.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

nlohmann::json TestHost::Dump(std::optional<std::int32_t> object) const { return wb::Dump(*document, object); }

std::vector<nlohmann::json> TestHost::Elements(const std::string& op) const {
    std::vector<nlohmann::json> out;
    const nlohmann::json dump = Dump();  // named: a range over a member of a temporary would dangle
    for (const auto& e : dump["elements"])
        if (e["op"] == op) out.push_back(e);
    return out;
}

bool TestHost::SawMessage(const std::string& text) const {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

} // namespace helko::test
