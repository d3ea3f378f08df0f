// Arguments of the dump's element records read by field name, through the model server's field tables.
#pragma once

#include "component/host/ElementFields.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace helko::test {

// Where the field stands in the operation's full arguments; an unknown operation or field is the test's fault.
inline std::size_t FieldAt(const std::string& op, std::string_view field) {
    const auto at = host::records::FieldIndex(op, field);
    if (!at) throw std::logic_error("no field '" + std::string(field) + "' in operation '" + op + "'");
    return *at;
}

// The named argument of an element row ({"op", "args", ...}): its args are the operation's full field list.
inline const nlohmann::json& Arg(const nlohmann::json& element, std::string_view field) {
    return element.at("args").at(FieldAt(element.at("op").get<std::string>(), field));
}

// The named argument of a change kept on an element ({"op", "args"}): the element, the change's first field, is
// left out of its args.
inline const nlohmann::json& ChangeArg(const nlohmann::json& change, std::string_view field) {
    const auto op = change.at("op").get<std::string>();
    const std::size_t at = FieldAt(op, field);
    const auto* table = host::records::FindOperation(op);
    if (!table->isChange || at == 0)
        throw std::logic_error("field '" + std::string(field) + "' of operation '" + op + "' is not kept in a change");
    return change.at("args").at(at - 1);
}

} // namespace helko::test
