// An export's output file: checked before anything is written, written through a temporary in the target's
// folder, and put in place only when complete, so a failed or interrupted export leaves the target as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

namespace wb::commands {

class OutputFile {
public:
    // Refuses (std::runtime_error, one line) an empty name, a directory, a device or anything but a regular file,
    // and any of `protectedFiles` (the open document and its companions); a new name in an existing folder is fine.
    OutputFile(const std::filesystem::path& target, const std::vector<std::filesystem::path>& protectedFiles);
    ~OutputFile();  // without Commit the temporary goes, and the target stays as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream();
    // Flushes, syncs and renames the temporary over the target; throws when any of it fails.
    void Commit();
    const std::filesystem::path& target() const { return target_; }

private:
    struct Impl;
    std::filesystem::path target_;
    std::unique_ptr<Impl> impl_;
};

} // namespace wb::commands
