// helko gui: the window for a person, or, with a screenshot file, the window rendered into a picture and closed.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace wb::studio {

struct StudioOptions {
    std::optional<std::filesystem::path> document;
    std::optional<std::filesystem::path> screenshot;
    std::string view = "iso";  // iso, top, front, right
    std::string size = "1280x800";
};

// Answers the process exit code; failures are one line on `errors`.
int RunStudio(const StudioOptions& options, std::ostream& errors);

} // namespace wb::studio
