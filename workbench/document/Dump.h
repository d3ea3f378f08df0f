// The JSON dump of a document's staircases: macro objects, their elements as created, and the profiles used.
#pragma once

#include "component/host/Geometry.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wb {

class Document;
struct ElementRecord;

// Shape: {units, macros: [{id, type, key, position, elements, params, record}],
//         elements: [{id, macro, op, args, changes}], profiles: {name: {kind, box}}}.
// With an object id only that macro object and its elements; an id that is no macro object throws DocumentError.
nlohmann::json Dump(Document& document, std::optional<host::ElementId> object = {});

// The profile an element's creation names (what `profiles` lists), when its operation has one.
std::optional<std::string> ProfileName(const ElementRecord& element);

} // namespace wb
