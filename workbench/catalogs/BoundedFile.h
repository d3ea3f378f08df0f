// Reading a data or settings file whole: only a regular file, and only up to a size a person could have written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace wb {

// Far above any catalogue, step database, rule file or settings file we ship or write.
constexpr std::size_t kDataFileLimit = 16u << 20;

struct BoundedRead {
    std::optional<std::string> text;  // the file's bytes, when it could be read
    std::string error;                // why not, in the program's words: "is a FIFO, not a regular file"
    bool missing = false;             // the file does not exist
};

// Opens without blocking and looks at what was opened (a link to /dev/zero or a FIFO is refused before any read).
BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit = kDataFileLimit);

} // namespace wb
