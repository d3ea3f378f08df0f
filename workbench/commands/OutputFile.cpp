// Writing an export safely: an unnamed temporary (O_TMPFILE) where the file system allows it, linked under a
// unique name and renamed over the target only at the end; else a named temporary removed on every failure.
#include "workbench/commands/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace wb::commands {

namespace {

// An output stream buffer on a file descriptor; a failed write makes the stream bad.
class FdBuffer : public std::streambuf {
public:
    explicit FdBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    bool Flush() { return sync() == 0; }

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
            const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }
    int fd_;
    std::array<char, 1 << 16> buffer_{};
};

std::string Why(int error) { return std::strerror(error); }

std::string UniqueName(const fs::path& target) {
    std::random_device random;
    return "." + target.filename().string() + "." + std::to_string(random()) + ".part";
}

} // namespace

struct OutputFile::Impl {
    int fd = -1;
    fs::path namedTemp;  // only when the file system has no unnamed temporaries
    std::unique_ptr<FdBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
    bool committed = false;
};

OutputFile::OutputFile(const fs::path& target, const std::vector<fs::path>& protectedFiles)
    : impl_(std::make_unique<Impl>()) {
    if (target.empty()) throw std::runtime_error("no output file named (--out)");
    std::error_code ec;
    target_ = target;
    // Write through a link to the file it names, so the link keeps pointing at the new content.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target_ = fs::canonical(target, ec);
        if (ec) throw std::runtime_error(target.string() + " is a link to nothing that can be written");
    }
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
    }
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        throw std::runtime_error("the folder of " + target.string() + " does not exist");

    impl_->fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (impl_->fd < 0) {
        // Not every file system has unnamed temporaries; a named one is removed on every failure path.
        auto name = folder / UniqueName(target_);
        impl_->fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (impl_->fd < 0) throw std::runtime_error("cannot write in the folder of " + target.string() + ": " + Why(errno));
        impl_->namedTemp = std::move(name);
    }
    impl_->buffer = std::make_unique<FdBuffer>(impl_->fd);
    impl_->stream = std::make_unique<std::ostream>(impl_->buffer.get());
}

OutputFile::~OutputFile() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    if (!impl_->committed && !impl_->namedTemp.empty()) {
        std::error_code ec;
        fs::remove(impl_->namedTemp, ec);
    }
}

std::ostream& OutputFile::stream() { return *impl_->stream; }

void OutputFile::Commit() {
    impl_->stream->flush();
    if (!*impl_->stream || !impl_->buffer->Flush())
        throw std::runtime_error("writing " + target_.string() + " failed: " + Why(errno));
    if (::fsync(impl_->fd) != 0) throw std::runtime_error("writing " + target_.string() + " failed: " + Why(errno));
    fs::path temp = impl_->namedTemp;
    if (temp.empty()) {
        // Give the unnamed file a name only now, beside the target, then move it over the target.
        const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        const std::string self = "/proc/self/fd/" + std::to_string(impl_->fd);
        for (int attempt = 0; temp.empty() && attempt < 16; ++attempt) {
            const auto name = folder / UniqueName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temp = name;
            else if (errno != EEXIST)
                throw std::runtime_error("cannot put " + target_.string() + " in place: " + Why(errno));
        }
        if (temp.empty()) throw std::runtime_error("cannot put " + target_.string() + " in place");
        impl_->namedTemp = temp;  // removed by the destructor should the rename fail
    }
    if (::rename(temp.c_str(), target_.c_str()) != 0)
        throw std::runtime_error("cannot put " + target_.string() + " in place: " + Why(errno));
    impl_->committed = true;
}

} // namespace wb::commands
