// Element records read straight from the document, without going through its JSON dump.
#pragma once

#include "workbench/records/ModelRecords.h"

#include "component/host/Geometry.h"

#include <optional>
#include <ostream>

namespace wb {
class Document;
}

namespace wb::geometry {

// The records of the document's staircases, or of one staircase with its elements: units, macro objects with
// their stored parameter values, elements in creation order and the profiles the elements name. The same
// records ReadModelRecords gives for the document's dump; a malformed element is reported on `messages` by id and
// left out. An id that is no macro object, or a record the document cannot read, throws DocumentError.
ModelRecords ReadModelRecords(Document& document, std::optional<host::ElementId> staircase, std::ostream& messages);

} // namespace wb::geometry
