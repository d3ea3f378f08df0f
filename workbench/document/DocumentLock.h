// Turns between programs on one document file: any number of readers at once, or one writer alone.
#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

namespace wb {

class DocumentLock {
public:
    // Shared: a reader. Exclusive: a writer alone with the file. Keeper: a writer that keeps the file open for a
    // long time (the window) and lets readers in beside it, but no other writer and no other keeper.
    enum class Kind { Shared, Exclusive, Keeper };
    // Waits up to `patience` for its turn; then throws DocumentError with the document's "in use" line, or
    // DocumentMissing when the file is gone.
    DocumentLock(const std::filesystem::path& file, Kind kind, std::chrono::milliseconds patience);
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Whether no other program holds the file now (a shared holder may then tidy up after itself).
    bool Alone();

    static constexpr std::chrono::milliseconds kPatience{10000};

    // Whether this lock is on the file `file` names now.
    bool OnFile(const std::filesystem::path& file) const;

private:
    bool Take(const std::filesystem::path& file, Kind kind, std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    std::pair<unsigned long, unsigned long> file_{};  // device and inode
};

} // namespace wb
