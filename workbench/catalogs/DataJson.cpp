// JSON of data files: the parser's exceptions turned into a short fault.
#include "workbench/catalogs/DataJson.h"

namespace wb {

std::optional<nlohmann::json> ParseDataJson(const std::string& text, std::string& fault) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        fault = "not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::out_of_range&) {
        // 1e999 and the like: no double holds it.
        fault = "holds a number too large to read";
    } catch (const nlohmann::json::exception&) {
        fault = "not valid JSON";
    }
    return std::nullopt;
}

} // namespace wb
