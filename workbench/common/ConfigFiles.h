// Per-user settings files: safe file names from keys, tolerant reading and atomic writing of JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace wb {

// A file name that a key can never turn into a path: letters, digits, "-", "_" and inner dots stay,
// every other byte is written as %XX, so different keys keep different names.
std::string SafeFileName(std::string_view key);

struct JsonRead {
    std::shared_ptr<const nlohmann::json> json;  // empty when the file is missing or unreadable
    std::string error;                           // why an existing file could not be read
};
// A file read before and unchanged since (same inode, size and modification time) is not parsed again.
JsonRead ReadJsonFile(const std::filesystem::path& file);

// Writes a temporary file beside the target and renames it over, so readers never see half a file.
// Throws host::HostError when the folder or the file cannot be written.
void WriteJsonFileAtomically(const std::filesystem::path& file, const nlohmann::json& json);

} // namespace wb
