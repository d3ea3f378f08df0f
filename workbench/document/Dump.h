// The JSON dump of a document's staircases: macro objects, their elements as created, and the profiles used.
#pragma once

#include "component/host/Geometry.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace wb {

class Document;

// Shape: {units, macros: [{id, type, key, position, elements, params, record}],
//         elements: [{id, macro, op, args, changes}], profiles: {name: {kind, box}}}.
// With an object id only that macro object and its elements; an id that is no macro object throws DocumentError.
nlohmann::json Dump(Document& document, std::optional<host::ElementId> object = {});

} // namespace wb
