// The host's look at a stored staircase before it hands it to the component for regeneration.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/catalogs/Catalogs.h"

#include <optional>
#include <string>
#include <vector>

namespace wb {

class Document;

struct StaircaseCheck {
    // Why the staircase cannot be regenerated from what is stored (it is then left as it is); none when it can.
    std::optional<std::string> refusal;
    // Stored values that are missing and take their defaults, named for the person ("parameter 59 (railing material)").
    std::vector<std::string> defaulted;
};

// The component takes stored values as they are and fills missing ones with defaults (older records rely on
// that); values that cannot be read, that the dialog would refuse, that name what the catalogues do not hold, or a
// missing value without which the staircase cannot be rebuilt, would rebuild it wrong (a tube or every tread
// quietly gone), so they are refused here. Without catalogues the profiles and steps are not looked up.
StaircaseCheck CheckStaircase(Document& document, host::ElementId staircase, const Catalogs* catalogs = nullptr);

} // namespace wb
