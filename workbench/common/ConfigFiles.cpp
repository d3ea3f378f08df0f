// Settings files of the common library: name sanitising, reading that survives damage, atomic replacement.
#include "workbench/common/ConfigFiles.h"

#include "component/host/HostError.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace wb {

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
    if (name.empty()) name = "%00";
    if (name.size() > 200) name = name.substr(0, 180) + "~" + std::to_string(std::hash<std::string_view>{}(key));
    return name;
}

JsonRead ReadJsonFile(const std::filesystem::path& file) {
    JsonRead result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string();
        return result;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        result.json = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {
        result.error = e.what();
    }
    return result;
}

void WriteJsonFileAtomically(const std::filesystem::path& file, const nlohmann::json& json) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw host::HostError(host::errHostFailure, "Cannot create " + file.parent_path().string());
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            throw host::HostError(host::errHostFailure, "Cannot write " + file.string());
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw host::HostError(host::errHostFailure, "Cannot write " + file.string());
    }
}

} // namespace wb
