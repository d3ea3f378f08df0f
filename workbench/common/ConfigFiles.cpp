// Settings files of the common library: name sanitising, reading that survives damage, atomic replacement.
#include "workbench/common/ConfigFiles.h"

#include "component/host/HostError.h"
#include "workbench/catalogs/BoundedFile.h"
#include "workbench/document/BoundedJson.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

namespace wb {

// Each byte is kept or escaped on its own, so a multi-byte UTF-8 character becomes several %XX
// groups; "a/b" becomes "a%2Fb" and ".cfg" becomes "%2Ecfg", because a dot is kept only after the
// first byte.
std::string SafeFileName(std::string_view key) {
    static const char* hex = "0123456789ABCDEF";
    std::string name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && i > 0);
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 0xF];
        }
    }
    // An empty key still gets a name that is not empty.
    if (name.empty()) name = "%00";
    // A name longer than 200 characters keeps its first 180 characters, then "~" and the decimal
    // hash of the whole key, so its length stays bounded.
    if (name.size() > 200) name = name.substr(0, 180) + "~" + std::to_string(std::hash<std::string_view>{}(key));
    return name;
}

namespace {

// Two stamps are equal only when device, inode, size and modification time (to the nanosecond) all
// match. A file replaced by a rename gets a new inode, and a rewrite changes the size or time, so
// either counts as a change.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct ParsedFile {
    FileStamp stamp;
    std::shared_ptr<const nlohmann::json> json;
};

// Settings files are read at the start of every command; most of the time they have not changed.
std::mutex parsedFilesMutex;
// Entries are keyed by the path's string form, so two spellings of one path are cached separately;
// every access holds parsedFilesMutex.
std::map<std::string, ParsedFile>& ParsedFiles() {
    static std::map<std::string, ParsedFile> files;
    return files;
}

std::optional<FileStamp> Stamp(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace

JsonRead ReadJsonFile(const std::filesystem::path& file) {
    JsonRead result;
    const auto stamp = Stamp(file);
    // A file that stat cannot see yields neither json nor error, which callers treat as no file
    // rather than as damage.
    if (!stamp) return result;
    {
        std::lock_guard lock(parsedFilesMutex);
        const auto cached = ParsedFiles().find(file.string());
        // The cached tree is const and shared, so every caller of an unchanged file gets the same
        // object.
        if (cached != ParsedFiles().end() && cached->second.stamp == *stamp) {
            result.json = cached->second.json;
            return result;
        }
    }
    // A settings file replaced by a FIFO or a link to a device is not read: it would block or never end.
    const BoundedRead read = ReadBoundedFile(file);
    if (!read.text) {
        result.error = file.string() + " " + read.error;
        return result;
    }
    try {
        result.json = std::make_shared<const nlohmann::json>(ParseBoundedJson(*read.text));
    } catch (const nlohmann::json::exception& e) {
        result.error = e.what();
        return result;
    }
    // The lock is not held while reading and parsing, so two threads may parse the same file; the
    // later one overwrites the entry.
    std::lock_guard lock(parsedFilesMutex);
    ParsedFiles()[file.string()] = {*stamp, result.json};
    return result;
}

void WriteJsonFileAtomically(const std::filesystem::path& file, const nlohmann::json& json) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw host::HostError(host::errHostFailure, "Cannot create " + file.parent_path().string());
    // The process id in the temporary name keeps two processes that write the same file from
    // sharing one temporary.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        // Flushing first makes write errors show in the stream state; on failure the partial
        // temporary is removed before throwing.
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            throw host::HostError(host::errHostFailure, "Cannot write " + file.string());
        }
    }
    {
        std::lock_guard lock(parsedFilesMutex);
        // The cached parse is dropped before the rename, so the next ReadJsonFile stats and parses
        // the new file.
        ParsedFiles().erase(file.string());
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw host::HostError(host::errHostFailure, "Cannot write " + file.string());
    }
}

} // namespace wb
