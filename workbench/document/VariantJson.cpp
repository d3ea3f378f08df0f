// Variant <-> JSON.
#include "workbench/document/VariantJson.h"

#include "workbench/document/BoundedJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace wb {

nlohmann::json ToJson(const host::Variant& value) {
    switch (value.kind()) {
    case host::Variant::Kind::Empty: return nullptr;
    case host::Variant::Kind::Number: {
        const double n = value.ToNumber();
        // JSON has no infinities; keep such a value as its text rather than losing it.
        if (!std::isfinite(n)) return {{"number", host::Variant::FormatNumber(n)}};
        return n;
    }
    case host::Variant::Kind::Text: return value.ToText();
    case host::Variant::Kind::List: {
        auto list = nlohmann::json::array();
        for (const auto& item : value.List()) list.push_back(ToJson(item));
        return list;
    }
    }
    return nullptr;
}

host::Variant FromJson(const nlohmann::json& value) {
    if (value.is_number()) return host::Variant(value.get<double>());
    if (value.is_string()) return host::Variant(value.get<std::string>());
    if (value.is_array()) {
        std::vector<host::Variant> items;
        for (const auto& item : value) items.push_back(FromJson(item));
        return host::Variant(std::move(items));
    }
    if (value.is_object() && value.contains("number")) {
        return host::Variant(std::strtod(value["number"].get<std::string>().c_str(), nullptr));
    }
    return {};
}

host::Variant FromJsonText(std::string_view text) {
    // Stored parameter values are mostly numbers and short texts; a whole JSON parse each is most of the
    // cost of reading them back.
    if (!text.empty() && (text.front() == '-' || (text.front() >= '0' && text.front() <= '9'))) {
        double number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec == std::errc() && end == text.data() + text.size()) return host::Variant(number);
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        const auto inner = text.substr(1, text.size() - 2);
        if (inner.find_first_of("\\\"") == std::string_view::npos) return host::Variant(std::string(inner));
    }
    return FromJson(ParseBoundedJson(text));
}

} // namespace wb
