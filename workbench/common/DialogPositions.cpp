// Dialog position file: {"left": x, "top": y} in the settings folder.
#include "workbench/common/DialogPositions.h"

#include "component/host/HostError.h"
#include "workbench/common/ConfigFiles.h"

#include <atomic>
#include <cmath>

namespace wb {

namespace {

std::filesystem::path PositionFile(const std::filesystem::path& configDir) {
    return configDir / "dialog-position.json";
}

} // namespace

std::optional<DialogPosition> LoadDialogPosition(const std::filesystem::path& configDir,
                                                 const std::function<void(const std::string&)>& complain) {
    if (configDir.empty()) return std::nullopt;
    const JsonRead read = ReadJsonFile(PositionFile(configDir));
    // A missing file gives neither json nor error, so only a file that exists but cannot be read
    // or parsed starts as damaged.
    bool damaged = !read.error.empty();
    if (read.json) {
        const nlohmann::json& json = *read.json;
        if (json.is_object() && json.contains("left") && json.contains("top") && json["left"].is_number() &&
            json["top"].is_number()) {
            const DialogPosition position{json["left"].get<double>(), json["top"].get<double>()};
            // Both values must be finite JSON numbers; a string, a missing key or a non-object
            // marks the file damaged.
            if (std::isfinite(position.left) && std::isfinite(position.top)) return position;
        }
        damaged = true;
    }
    // The position is read at each opening of a dialog; a person is told about one damaged file once.
    static std::atomic<bool> told{false};
    // The flag is process-wide and is set only when a complaint is actually made, so a call
    // without complain does not use up the one message; exchange lets only one thread report.
    if (damaged && complain && !told.exchange(true)) complain("The saved dialog position is damaged and was ignored.");
    return std::nullopt;
}

void SaveDialogPosition(const std::filesystem::path& configDir, DialogPosition position) {
    if (configDir.empty()) throw host::HostError(host::errHostFailure, "No settings folder for the dialog position");
    // Checked before anything is written, so a non-finite position never reaches the file.
    if (!std::isfinite(position.left) || !std::isfinite(position.top))
        throw host::HostError(host::errInvalidArgument, "Invalid dialog position");
    WriteJsonFileAtomically(PositionFile(configDir), {{"left", position.left}, {"top", position.top}});
}

} // namespace wb
