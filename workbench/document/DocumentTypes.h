// Plain records the document hands out: elements, macro objects, stored sections, selection and command log entries.
#pragma once

#include "component/host/Geometry.h"
#include "component/host/Variant.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wb {

// An element as created: the model-server operation, its arguments, and the operations applied to it later.
struct ElementRecord {
    host::ElementId id = 0;
    std::int64_t seq = 0;            // creation order over the whole document
    host::ElementId macro = 0;       // the macro object it belongs to, 0 = none
    std::optional<std::int32_t> recorded;  // position among the macro object's recorded elements
    std::string op;                  // "CreateMember", "CreatePlate", ...
    host::ElementId target = 0;      // AddHoles / FitMember: the element they change
    nlohmann::json args = nlohmann::json::array();
    nlohmann::json changes = nlohmann::json::array();  // [{op, args}]
};

// An element with its arguments and changes as JSON text: how the model server hands new elements over
// and how a running generation keeps them until they are written.
struct ElementText {
    host::ElementId id = 0;
    std::int64_t seq = 0;
    host::ElementId macro = 0;
    std::optional<std::int32_t> recorded;
    std::string op;
    host::ElementId target = 0;
    std::string args = "[]";
    std::string changes = "[]";
};

struct MacroRecord {
    host::ElementId id = 0;
    std::string typeKey;
    std::string macroKey;
    host::Point position{};
};

struct MacroSummary {
    host::ElementId id = 0;
    std::string typeKey;
    std::string macroKey;
    host::Point position{};
    std::int32_t recordedElements = 0;
    std::map<std::int32_t, std::string> params;  // stored parameter values as text
};

// One numbered field of a stored section: an int32 or a real.
struct StoredField {
    bool isInt = false;
    double value = 0;
    bool operator==(const StoredField&) const = default;
};
using StoredSection = std::map<std::int32_t, StoredField>;
using StoredSections = std::map<std::string, StoredSection>;  // section key: number as text, or the text key

struct SelectionEntry {
    std::string kindName;            // "DeLMMdlConnection" for a macro object
    host::ElementId objectId = 0;
};

struct CommandEntry {
    std::int64_t id = 0;
    std::string begun, ended;        // ISO times; ended empty while open
    std::string endedBy;             // "command" (EndCommand) or "host" (closed when Run returned)
};

struct ProfileEntry {
    std::string name;
    std::int32_t kind = 0;
    host::Point boxMin{}, boxMax{};
    bool loaded = false;
};

struct FamilyEntry {
    std::string name;
    std::string category;
};

} // namespace wb
