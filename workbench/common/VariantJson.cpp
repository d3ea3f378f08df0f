// Conversion between Variant values and JSON, keeping "0" a text and 0 a number.
#include "workbench/common/VariantJson.h"

namespace wb::settings {

nlohmann::json ToJson(const host::Variant& value) {
    // Each Variant kind maps to one JSON type, so a Text "0" is written as the string "0" and a
    // Number 0 as the number 0, and FromJson reads each back to the same kind.
    switch (value.kind()) {
    case host::Variant::Kind::Empty: return nullptr;
    case host::Variant::Kind::Number: return value.ToNumber();
    case host::Variant::Kind::Text: return value.ToText();
    case host::Variant::Kind::List: {
        auto array = nlohmann::json::array();
        // Lists convert item by item, recursing into nested lists.
        for (const host::Variant& item : value.List()) array.push_back(ToJson(item));
        return array;
    }
    }
    // Reached only for a kind the switch does not list; such a value is written as null.
    return nullptr;
}

host::Variant FromJson(const nlohmann::json& json) {
    if (json.is_null()) return {};
    if (json.is_boolean()) return host::Variant::Switch(json.get<bool>());
    // Every JSON number, integer or not, is read as a double.
    if (json.is_number()) return host::Variant(json.get<double>());
    if (json.is_string()) return host::Variant(json.get<std::string>());
    if (json.is_array()) {
        std::vector<host::Variant> items;
        for (const auto& item : json) items.push_back(FromJson(item));
        return host::Variant(std::move(items));
    }
    // Objects and any other JSON type end here.
    throw host::HostError(host::errTypeMismatch, "Type mismatch");
}

} // namespace wb::settings
