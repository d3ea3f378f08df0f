// Bounded reads of regular files: the kind is taken from the open descriptor, so a file swapped meanwhile is seen.
#include "workbench/catalogs/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wb {

namespace {

std::string KindText(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

std::string SizeText(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    BoundedRead read;
    Descriptor d;
    // Non-blocking, so opening a FIFO does not wait for a writer; regular files ignore the flag.
    d.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0) {
        read.missing = errno == ENOENT;
        read.error = read.missing ? "does not exist" : std::string("cannot be read (") + std::strerror(errno) + ")";
        return read;
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) {
        read.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return read;
    }
    if (!S_ISREG(st.st_mode)) {
        read.error = KindText(st.st_mode);
        return read;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        read.error = "is larger than " + SizeText(limit) + ", more than such a file ever holds";
        return read;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            read.error = std::string("cannot be read (") + std::strerror(errno) + ")";
            return read;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            read.error = "is larger than " + SizeText(limit) + ", more than such a file ever holds";
            return read;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    read.text = std::move(text);
    return read;
}

} // namespace wb
