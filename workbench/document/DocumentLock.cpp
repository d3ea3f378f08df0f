// Whole-file advisory locks (flock) held for as long as a program has a document open.
#include "workbench/document/DocumentLock.h"

#include "workbench/document/DocumentError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace wb {

namespace {

// Locks this process holds, by file: waiting on our own lock could never end, so that is refused at once.
struct HeldLocks {
    std::mutex mutex;
    std::map<std::pair<unsigned long, unsigned long>, std::pair<int, bool>> held;  // count, exclusive
};

HeldLocks& Held() {
    static HeldLocks locks;
    return locks;
}

// SQLite locks bytes from 1 GiB on; this one lies far above them and above any document.
constexpr off_t kKeeperByte = off_t{1} << 50;

[[noreturn]] void InUse(const std::filesystem::path& file) {
    throw DocumentError(file.string() + ": in use by another program; close it there and try again");
}

} // namespace

// flock locks are apart from the byte-range locks SQLite takes on the same file, so they never meet
// SQLite's own; this descriptor is closed only after SQLite has closed the file (see Document's members).
// A keeper holds the shared flock of a reader, which keeps writers out, and a lock on one byte far beyond the
// bytes SQLite locks, which keeps other keepers out. That lock belongs to this open file (not to the process), so
// SQLite opening and closing its own descriptors never drops it.
DocumentLock::DocumentLock(const std::filesystem::path& file, Kind kind, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The file waited for may have been removed or replaced meanwhile (a new document that its maker took back):
    // the lock is on what the name names once the turn has come.
    while (!Take(file, kind, deadline)) {
    }
}

bool DocumentLock::Take(const std::filesystem::path& file, Kind kind, std::chrono::steady_clock::time_point deadline) {
    fd_ = ::open(file.c_str(), (kind == Kind::Keeper ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) throw DocumentMissing(file.string() + ": no such document");
    if (fd_ < 0) throw DocumentError(file.string() + ": cannot be opened (" + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd_, &st) == 0) file_ = {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
    {
        auto& locks = Held();
        std::lock_guard guard(locks.mutex);
        const auto it = locks.held.find(file_);
        if (it != locks.held.end() && (it->second.second || kind == Kind::Exclusive)) {
            ::close(fd_);
            fd_ = -1;
            InUse(file);
        }
    }
    const int operation = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    auto pause = std::chrono::milliseconds(5);
    while (::flock(fd_, operation) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            InUse(file);
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
    struct stat now {};
    if (::stat(file.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        ::close(fd_);
        fd_ = -1;
        if (std::chrono::steady_clock::now() >= deadline) InUse(file);
        return false;  // the name names another file now, or none: open again
    }
    if (kind == Kind::Keeper) {
        struct flock keeper {};
        keeper.l_type = F_WRLCK;
        keeper.l_whence = SEEK_SET;
        keeper.l_start = kKeeperByte;
        keeper.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &keeper) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error == EAGAIN || error == EACCES) InUse(file);
            // A file system without such locks: say so, rather than blame another program.
            throw DocumentError(file.string() + ": the document cannot be locked here (" + std::strerror(error) + ")");
        }
    }
    auto& locks = Held();
    std::lock_guard guard(locks.mutex);
    auto& entry = locks.held[file_];
    ++entry.first;
    entry.second = kind == Kind::Exclusive;
    return true;
}

DocumentLock::~DocumentLock() {
    if (fd_ < 0) return;
    ::close(fd_);
    auto& locks = Held();
    std::lock_guard guard(locks.mutex);
    if (const auto it = locks.held.find(file_); it != locks.held.end() && --it->second.first <= 0) locks.held.erase(it);
}

bool DocumentLock::OnFile(const std::filesystem::path& file) const {
    struct stat now {};
    return fd_ >= 0 && ::stat(file.c_str(), &now) == 0 &&
           std::pair{static_cast<unsigned long>(now.st_dev), static_cast<unsigned long>(now.st_ino)} == file_;
}

bool DocumentLock::Alone() {
    if (fd_ < 0) return false;
    {
        auto& locks = Held();
        std::lock_guard guard(locks.mutex);
        if (const auto it = locks.held.find(file_); it != locks.held.end() && it->second.first > 1) return false;
    }
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

} // namespace wb
