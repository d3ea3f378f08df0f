// Writing an export safely: an unnamed temporary (O_TMPFILE) where the file system allows it, linked under a
// unique name and renamed over the target only at the end; else a named temporary removed on every failure.
#include "workbench/commands/OutputFile.h"

#include "workbench/faults/FaultPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <fstream>
#include <cstring>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace wb::commands {

namespace {

std::string Why(int error) { return std::strerror(error); }

// A failed write says what it means for the person: a full disk is the usual cause and needs its own words.
[[noreturn]] void WriteFailed(const fs::path& named, int error) {
    if (error == ENOSPC || error == EDQUOT)
        throw std::runtime_error("the disk is full: " + named.string() + " was not written (it is as it was)");
    throw std::runtime_error("writing " + named.string() + " failed: " + Why(error) + " (it is as it was)");
}

// An output stream buffer on a file descriptor. A failed write throws its cause naming the file; the stream
// passes it on (badbit exceptions), so a writer stops at once and the person reads why, not the writer's words.
class FdBuffer : public std::streambuf {
public:
    FdBuffer(int fd, fs::path named) : fd_(fd), named_(std::move(named)) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    bool Flush() { return sync() == 0; }
    int Error() const { return error_; }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const char* p = pbase();
        while (p < pptr()) {
            try {
                Fault("OutputFile.Write");  // the fault plan's failed write is the one a full disk gives
            } catch (const std::exception&) {
                error_ = ENOSPC;
            }
            if (error_ != 0) WriteFailed(named_, error_);
            const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                WriteFailed(named_, error_);
            }
            p += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }
    int fd_;
    fs::path named_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_{};
};

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::size_t LongestName(const fs::path& folder) {
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

// The temporary's name fits the folder whatever the target's length: a long target name is cut short in it.
std::string UniqueName(const fs::path& target, std::size_t longest) {
    std::random_device random;
    const std::string tail = "." + std::to_string(random()) + ".part";
    std::string base = target.filename().string();
    if (base.size() + tail.size() + 1 > longest) base.resize(longest > tail.size() + 1 ? longest - tail.size() - 1 : 0);
    return "." + base + tail;
}

// What the file holds when it is a database: a helko document (its application id) or another program's.
enum class Database { None, Helko, Other };
Database DatabaseIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 72> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return Database::None;
    static constexpr char kMagic[] = "SQLite format 3";
    if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) return Database::None;
    const std::uint32_t id = std::uint32_t{head[68]} << 24 | std::uint32_t{head[69]} << 16 |
                             std::uint32_t{head[70]} << 8 | std::uint32_t{head[71]};
    return id == 0x484C4B4F ? Database::Helko : Database::Other;  // "HLKO"
}

// Write permission as the person sees it: a file marked read-only stays so even for a user who may override it.
bool ReadOnly(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

} // namespace

struct OutputFile::Impl {
    int fd = -1;
    std::size_t longestName = NAME_MAX;
    fs::path namedTemp;  // only when the file system has no unnamed temporaries
    std::unique_ptr<FdBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
    bool committed = false;
};

OutputFile::OutputFile(const fs::path& target, const std::vector<fs::path>& protectedFiles)
    : impl_(std::make_unique<Impl>()) {
    if (target.empty()) throw std::runtime_error("no output file named (--out)");
    std::error_code ec;
    named_ = target;
    target_ = target;
    // Write through a link to the file it names, so the link keeps pointing at the new content.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target_ = fs::canonical(target, ec);
        if (ec) throw std::runtime_error(target.string() + " is a link to nothing that can be written");
    }
    // Every refusal comes before the work, so a long export never ends in one.
    const fs::path folder = FolderOf(target_);
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("the folder of " + target.string() + " does not exist");
    impl_->longestName = LongestName(folder);
    const std::size_t nameLength = target_.filename().string().size();
    if (nameLength > impl_->longestName || target_.string().size() >= PATH_MAX)
        throw std::runtime_error(target.string().substr(0, 60) + "...: the name is too long (" +
                                 std::to_string(nameLength) + " characters; this folder takes names of up to " +
                                 std::to_string(impl_->longestName) + ")");
    const auto status = fs::status(target_, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) throw std::runtime_error(target.string() + " is a folder, not a file");
        if (!fs::is_regular_file(status))
            throw std::runtime_error(target.string() + " is not a regular file; helko writes exports only to files");
        for (const auto& p : protectedFiles) {
            std::error_code same;
            if (fs::exists(p, same) && fs::equivalent(target_, p, same))
                throw std::runtime_error(target.string() + " is the open document; choose another output file");
        }
        switch (DatabaseIn(target_)) {
        case Database::Helko:
            throw std::runtime_error(target.string() + " is a helko document; an export never replaces one, choose another output file");
        case Database::Other:
            throw std::runtime_error(target.string() + " is a database; an export never replaces one, choose another output file");
        case Database::None: break;
        }
        if (ReadOnly(target_))
            throw std::runtime_error(target.string() + " is read-only; helko leaves it as it is, choose another output file");
    }
    if (::access(folder.c_str(), W_OK) != 0)
        throw std::runtime_error("cannot write in the folder of " + target.string() + ": " + Why(errno));

    impl_->fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (impl_->fd < 0) {
        // Not every file system has unnamed temporaries; a named one is removed on every failure path.
        auto name = folder / UniqueName(target_, impl_->longestName);
        impl_->fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (impl_->fd < 0) {
            if (errno == ENOSPC || errno == EDQUOT) WriteFailed(target, errno);
            throw std::runtime_error("cannot write in the folder of " + target.string() + ": " + Why(errno));
        }
        impl_->namedTemp = std::move(name);
    }
    impl_->buffer = std::make_unique<FdBuffer>(impl_->fd, named_);
    impl_->stream = std::make_unique<std::ostream>(impl_->buffer.get());
    impl_->stream->exceptions(std::ios::badbit);
}

OutputFile::~OutputFile() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    if (!impl_->committed && !impl_->namedTemp.empty()) {
        std::error_code ec;
        fs::remove(impl_->namedTemp, ec);
    }
}

std::ostream& OutputFile::stream() { return *impl_->stream; }

void OutputFile::ThrowIfWriteFailed() {
    if (impl_->buffer->Error() != 0) WriteFailed(named_, impl_->buffer->Error());
}

void OutputFile::Commit() {
    ThrowIfWriteFailed();
    impl_->stream->flush();
    if (!*impl_->stream) WriteFailed(named_, impl_->buffer->Error() ? impl_->buffer->Error() : EIO);
    if (::fsync(impl_->fd) != 0) WriteFailed(named_, errno);
    fs::path temp = impl_->namedTemp;
    if (temp.empty()) {
        // Give the unnamed file a name only now, beside the target, then move it over the target.
        const fs::path folder = FolderOf(target_);
        const std::string self = "/proc/self/fd/" + std::to_string(impl_->fd);
        for (int attempt = 0; temp.empty() && attempt < 16; ++attempt) {
            const auto name = folder / UniqueName(target_, impl_->longestName);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temp = name;
            else if (errno == ENOSPC || errno == EDQUOT)
                WriteFailed(named_, errno);
            else if (errno != EEXIST)
                throw std::runtime_error("cannot put " + named_.string() + " in place: " + Why(errno));
        }
        if (temp.empty()) throw std::runtime_error("cannot put " + named_.string() + " in place");
        impl_->namedTemp = temp;  // removed by the destructor should the rename fail
    }
    if (::rename(temp.c_str(), target_.c_str()) != 0) {
        if (errno == ENOSPC || errno == EDQUOT) WriteFailed(named_, errno);
        throw std::runtime_error("cannot put " + named_.string() + " in place: " + Why(errno));
    }
    impl_->committed = true;
}

std::vector<fs::path> DocumentFiles(const fs::path& document) {
    const std::string name = document.string();
    return {document, name + "-wal", name + "-shm", name + "-journal"};
}

} // namespace wb::commands
