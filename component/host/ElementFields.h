// The element records the model server keeps: for each operation its arguments in the order they are written,
// with name and unit, and the element kind codes the component passes. Writer and readers share these tables, so
// a reader asks for a field by name and never counts positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host::records {

// What a field holds; lengths are in the document's unit, angles in radians.
enum class Unit { Text, Code, Count, Length, Angle, Point, Vector, Id, Ids, Points, Vectors, Object, Number };

struct Field {
    std::string_view name;
    Unit unit;
};

struct Operation {
    std::string_view name;
    std::span<const Field> fields;
    bool isChange = false;  // applied to an existing element (its first field names it), not a new element
};

// Kind codes: the last argument of every creating operation, telling the staircase's elements apart.
enum Kind : std::int32_t {
    kCentralTube = 1,
    kHandrail = 2,
    kBasePlate = 5,
    kTubePlateWeld = 10,  // the weld between the central tube and the base plate
    kStep = -2,
    kPost = -3,
    kLowerRail = -4,
    kMiddleRail = -5,
    kConnectionPlate = -6,
    kPlatePostWeld = -7,
    kPostHandrailWeld = -8,
    kPostLowerRailWeld = -9,
    kPostMiddleRailWeld = -10,
    kRailingBolts = -11,
};

// The part of the staircase an element belongs to.
enum class Assembly { Stair, Railing };

struct KindInfo {
    Kind kind;
    std::string_view op;     // the operation that creates it
    std::string_view name;   // the word exports, the bill of materials and the drawing's layers use: "tube"
    std::string_view title;  // for a person: "central tube"
    Assembly assembly;
};

inline constexpr KindInfo kKinds[] = {
    {kCentralTube, "CreateMember", "tube", "central tube", Assembly::Stair},
    {kBasePlate, "CreatePlate", "baseplate", "base plate", Assembly::Stair},
    {kTubePlateWeld, "CreateWeld", "weld", "tube-to-base-plate weld", Assembly::Stair},
    {kStep, "CreateUserObject", "step", "step", Assembly::Stair},
    {kHandrail, "CreateHelixMember", "handrail", "handrail", Assembly::Railing},
    {kPost, "CreateMember", "post", "post", Assembly::Railing},
    {kLowerRail, "CreateHelixMember", "lowerrail", "lower rail segment", Assembly::Railing},
    {kMiddleRail, "CreateHelixMember", "middlerail", "middle rail segment", Assembly::Railing},
    {kConnectionPlate, "CreatePlate", "connectionplate", "connection plate", Assembly::Railing},
    {kPlatePostWeld, "CreateLineWeld", "weld", "plate-to-post weld", Assembly::Railing},
    {kPostHandrailWeld, "CreateWeld", "weld", "post-to-handrail weld", Assembly::Railing},
    {kPostLowerRailWeld, "CreateWeld", "weld", "post-to-lower-rail weld", Assembly::Railing},
    {kPostMiddleRailWeld, "CreateWeld", "weld", "post-to-middle-rail weld", Assembly::Railing},
    {kRailingBolts, "CreateBolts", "bolts", "railing bolts", Assembly::Railing},
};

// The kind of a code; null for a code the staircase does not give.
constexpr const KindInfo* FindKind(std::int32_t code) {
    for (const auto& k : kKinds)
        if (k.kind == code) return &k;
    return nullptr;
}

// The kind of an element made by `op` with `code`; null when the staircase makes no such element (a code on an
// operation that never carries it).
constexpr const KindInfo* FindKind(std::string_view op, std::int32_t code) {
    for (const auto& k : kKinds)
        if (k.kind == code) return k.op == op ? &k : nullptr;
    return nullptr;
}

inline constexpr Field kCreateMember[] = {
    {"profile", Unit::Text}, {"start", Unit::Point}, {"orientation", Unit::Vector}, {"axis", Unit::Vector},
    {"length", Unit::Length}, {"code", Unit::Code}, {"material", Unit::Text}, {"kind", Unit::Code}};
inline constexpr Field kCreateHelixMember[] = {
    {"start", Unit::Point}, {"sweep", Unit::Angle}, {"axis", Unit::Vector}, {"center", Unit::Point},
    {"rise", Unit::Length}, {"profile", Unit::Text}, {"code", Unit::Code}, {"material", Unit::Text},
    {"kind", Unit::Code}};
inline constexpr Field kCreatePlate[] = {
    {"width", Unit::Length}, {"height", Unit::Length}, {"thickness", Unit::Length}, {"code", Unit::Code},
    {"origin", Unit::Point}, {"xDirection", Unit::Vector}, {"normal", Unit::Vector}, {"code2", Unit::Code},
    {"material", Unit::Text}, {"kind", Unit::Code}};
inline constexpr Field kCreateBolts[] = {
    {"bolt", Unit::Object}, {"parts", Unit::Ids}, {"value1", Unit::Number}, {"distance", Unit::Length},
    {"rows", Unit::Count}, {"count", Unit::Count}, {"first", Unit::Point}, {"axis", Unit::Vector},
    {"rowDirection", Unit::Vector}, {"owner", Unit::Id}, {"code", Unit::Code}, {"value2", Unit::Number},
    {"value3", Unit::Number}, {"value4", Unit::Number}, {"kind", Unit::Code}};
inline constexpr Field kCreateWeld[] = {
    {"first", Unit::Id}, {"second", Unit::Id}, {"weldType", Unit::Code}, {"thickness", Unit::Length},
    {"owner", Unit::Id}, {"code", Unit::Code}, {"kind", Unit::Code}};
inline constexpr Field kCreateLineWeld[] = {
    {"first", Unit::Id}, {"second", Unit::Id}, {"line", Unit::Points}, {"faces", Unit::Vectors},
    {"sides", Unit::Vectors}, {"weldType", Unit::Code}, {"thickness", Unit::Length}, {"owner", Unit::Id},
    {"direction", Unit::Vector}, {"code", Unit::Code}, {"kind", Unit::Code}};
inline constexpr Field kCreateUserObject[] = {
    {"database", Unit::Text}, {"name", Unit::Text}, {"insertion", Unit::Point}, {"normal", Unit::Vector},
    {"direction", Unit::Vector}, {"extra", Unit::Text}, {"family", Unit::Text}, {"kind", Unit::Code}};
inline constexpr Field kAddHoles[] = {
    {"plate", Unit::Id}, {"diameter", Unit::Length}, {"pitch1", Unit::Length}, {"pitch2", Unit::Length},
    {"rows", Unit::Count}, {"columns", Unit::Count}, {"firstHole", Unit::Point}, {"normal", Unit::Vector},
    {"owner", Unit::Id}, {"value1", Unit::Number}, {"value2", Unit::Number}};
inline constexpr Field kFitMember[] = {
    {"member", Unit::Id}, {"to", Unit::Id}, {"owner", Unit::Id}, {"mode", Unit::Code}, {"code", Unit::Code},
    {"value0", Unit::Number}, {"value1", Unit::Number}, {"value2", Unit::Number}, {"value3", Unit::Number},
    {"value4", Unit::Number}, {"value5", Unit::Number}, {"value6", Unit::Number}, {"value7", Unit::Number},
    {"value8", Unit::Number}, {"value9", Unit::Number}, {"value10", Unit::Number}, {"code2", Unit::Code},
    {"endFlag", Unit::Code}, {"gap", Unit::Length}};

// Changes kept on the element itself; the element is their first field, left out where they are stored.
inline constexpr Field kOffsetPlate[] = {
    {"plate", Unit::Id}, {"dx", Unit::Length}, {"dy", Unit::Length}, {"code", Unit::Code}, {"dz", Unit::Length}};
inline constexpr Field kSetFamily[] = {{"element", Unit::Id}, {"family", Unit::Text}};

inline constexpr Operation kOperations[] = {
    {"CreateMember", kCreateMember},         {"CreateHelixMember", kCreateHelixMember},
    {"CreatePlate", kCreatePlate},           {"CreateBolts", kCreateBolts},
    {"CreateWeld", kCreateWeld},             {"CreateLineWeld", kCreateLineWeld},
    {"CreateUserObject", kCreateUserObject}, {"AddHoles", kAddHoles, true},
    {"FitMember", kFitMember, true},         {"OffsetPlate", kOffsetPlate, true},
    {"SetFamily", kSetFamily, true},
};

// The table of an operation; null for one this version does not know.
constexpr const Operation* FindOperation(std::string_view op) {
    for (const auto& o : kOperations)
        if (o.name == op) return &o;
    return nullptr;
}

// Where a named field stands in the operation's arguments; empty when the operation or the field is unknown.
constexpr std::optional<std::size_t> FieldIndex(std::string_view op, std::string_view field) {
    for (const auto& o : kOperations) {
        if (o.name != op) continue;
        for (std::size_t i = 0; i < o.fields.size(); ++i)
            if (o.fields[i].name == field) return i;
    }
    return std::nullopt;
}

static_assert(FieldIndex("CreateHelixMember", "profile") == 5);
static_assert(FieldIndex("CreateBolts", "kind") == 14);
static_assert(FieldIndex("FitMember", "gap") == 18);
static_assert(FindKind("CreateWeld", kTubePlateWeld)->assembly == Assembly::Stair);

} // namespace host::records
