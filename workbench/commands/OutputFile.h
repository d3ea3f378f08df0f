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
    // Refuses (std::runtime_error, one line) an empty name, a name too long for its folder, a directory, a device
    // or anything but a regular file, a read-only file, a database (a helko document or another program's), and
    // any of `protectedFiles` (the open document and its companions) however it is reached, through a symbolic or
    // a hard link; a new name in an existing folder that may be written is fine.
    OutputFile(const std::filesystem::path& target, const std::vector<std::filesystem::path>& protectedFiles);
    ~OutputFile();  // without Commit the temporary goes, and the target stays as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream();
    // Throws the write's own failure (a full disk, naming the file) when writing to stream() has failed already;
    // a writer that gave up with its own words is then reported by the cause.
    void ThrowIfWriteFailed();
    // Flushes, syncs and renames the temporary over the target; throws when any of it fails (a full disk says so).
    void Commit();
    const std::filesystem::path& target() const { return target_; }

private:
    struct Impl;
    std::filesystem::path named_;  // as the person named it, for messages
    std::filesystem::path target_;
    std::unique_ptr<Impl> impl_;
};

// A document file and the companions SQLite keeps beside it: what no output may replace.
std::vector<std::filesystem::path> DocumentFiles(const std::filesystem::path& document);

} // namespace wb::commands
