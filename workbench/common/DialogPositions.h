// The last position of the staircase dialog, kept per user in the settings folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace wb {

struct DialogPosition {
    double left = 0.0;
    double top = 0.0;
};

// Empty the first time, without a settings folder, or when the file is damaged (then complain is told why).
std::optional<DialogPosition> LoadDialogPosition(const std::filesystem::path& configDir,
                                                 const std::function<void(const std::string&)>& complain);
// Throws host::HostError when the position cannot be written.
void SaveDialogPosition(const std::filesystem::path& configDir, DialogPosition position);

} // namespace wb
