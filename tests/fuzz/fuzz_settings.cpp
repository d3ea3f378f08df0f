// Fuzzes the settings folder's readers with one file's bytes: last-used values, templates and the dialog position.
#include "workbench/common/ConfigFiles.h"
#include "workbench/common/DefaultsServer.h"
#include "workbench/common/DialogPositions.h"
#include "workbench/common/TemplateStore.h"
#include "workbench/document/Document.h"

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The staircase's own keys: its last-used values and its templates are read under these names.
constexpr const char* kMacroKey = "StrHelko#StrHelko";
constexpr std::int32_t kMacroVersion = 1;
constexpr const char* kTemplateProject = "StrHelko";

// A settings folder in $TMPDIR, which scripts/fuzz.sh points at a scratch folder of its own.
struct Settings {
    std::shared_ptr<wb::Session> session = std::make_shared<wb::Session>();
    fs::path defaults, templates, position;

    Settings() {
        session->configDir = fs::temp_directory_path() / ("helko-fuzz-settings-" + std::to_string(::getpid()));
        session->document = wb::Document::CreateInMemory(wb::UnitSystem::Metric);
        session->output = [](const std::string&) {};
        defaults = session->configDir / "defaults" / (wb::SafeFileName(kMacroKey) + ".metric.json");
        templates = session->configDir / "templates" / (wb::TemplateStore::FileStem(kTemplateProject) + ".json");
        position = session->configDir / "dialog-position.json";
        fs::create_directories(defaults.parent_path());
        fs::create_directories(templates.parent_path());
    }
    static Settings& Get() {
        static Settings settings;
        return settings;
    }
};

// Settings files unchanged since their last read are not parsed again: each input gets a time of its own.
void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    static std::int64_t writes = 0;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    fs::last_write_time(file, fs::file_time_type(std::chrono::seconds(++writes)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& s = Settings::Get();
    for (const auto* file : {&s.defaults, &s.templates, &s.position}) Write(*file, data, size);

    // A damaged file reads as no values at all and is reported; none of these readers throws.
    wb::WbDefaultsServer defaults(s.session);
    defaults.Init(kMacroKey, kMacroVersion, nullptr);
    defaults.DefaultsExist();
    for (std::int16_t id = 0; id < 120; ++id) defaults.LastUsed(id);

    const wb::TemplateStore store(s.session->configDir, kTemplateProject);
    for (const auto& t : store.Templates())
        if (store.Find(t.name) == nullptr) std::abort();  // every template read is found by its name

    wb::LoadDialogPosition(s.session->configDir, [](const std::string&) {});
    return 0;
}
