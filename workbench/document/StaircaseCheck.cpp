// Stored values and the central tube of a staircase, checked before the component regenerates it.
#include "workbench/document/StaircaseCheck.h"

#include "workbench/document/Document.h"
#include "workbench/document/VariantJson.h"

#include <cmath>
#include <set>

namespace wb {

namespace {

enum class Kind {
    Number,  // a finite number
    Count,   // a whole number, not negative
    Text,    // any single value (names, lists written as text)
};

struct StoredValueRule {
    std::int32_t id;
    const char* name;
    Kind kind;
    bool required;  // its default cannot rebuild what was stored (a count of 0, no step, no tube)
};

// Every value a staircase keeps. Records older than the railing lack the railing's values; those take defaults.
constexpr StoredValueRule kRules[] = {
    {1, "upper point offset", Kind::Number, false},   {2, "lower point offset", Kind::Number, false},
    {3, "level difference", Kind::Number, false},     {4, "tube extension", Kind::Number, false},
    {5, "stair diameter", Kind::Number, false},       {6, "turning right", Kind::Number, false},
    {7, "turning left", Kind::Number, false},         {8, "central tube profile", Kind::Text, true},
    {9, "central tube family", Kind::Text, false},    {10, "central tube material", Kind::Text, false},
    {11, "offset x", Kind::Number, false},            {12, "offset y", Kind::Number, false},
    {13, "step database", Kind::Text, true},          {14, "step", Kind::Text, true},
    {15, "step family", Kind::Text, false},           {16, "step radius", Kind::Number, false},
    {17, "step angle", Kind::Number, false},          {18, "number of steps", Kind::Count, true},
    {19, "base angle of the first step", Kind::Number, false},
    {20, "rise per step", Kind::Number, false},       {21, "angle between steps", Kind::Number, true},
    {22, "base angle of the last step", Kind::Number, false},
    {23, "number of coils", Kind::Number, false},     {24, "total rotation", Kind::Number, false},
    {25, "lock 1", Kind::Number, false},              {26, "lock 2", Kind::Number, false},
    {27, "lock 3", Kind::Number, false},              {28, "base plate width", Kind::Number, false},
    {29, "horizontal hole gauge", Kind::Number, false},
    {30, "base plate height", Kind::Number, false},   {31, "vertical hole gauge", Kind::Number, false},
    {32, "weld thickness", Kind::Number, false},      {33, "weld type", Kind::Text, false},
    {34, "base plate hole diameter", Kind::Number, false},
    {35, "base plate thickness", Kind::Number, false},
    {36, "base plate material", Kind::Text, false},   {37, "base plate", Kind::Number, false},
    {40, "railing", Kind::Number, false},             {41, "post profile", Kind::Text, false},
    {42, "post family", Kind::Text, false},           {43, "handrail profile", Kind::Text, false},
    {44, "handrail family", Kind::Text, false},       {45, "middle rail", Kind::Number, false},
    {46, "middle rail profile", Kind::Text, false},   {47, "middle rail family", Kind::Text, false},
    {48, "lower rail", Kind::Number, false},          {49, "lower rail profile", Kind::Text, false},
    {50, "lower rail family", Kind::Text, false},     {51, "last step on the upper level", Kind::Number, false},
    {52, "steps between posts", Kind::Count, false},  {53, "steps before the first post", Kind::Count, false},
    {54, "post on the last step", Kind::Number, false},
    {55, "railing height", Kind::Number, false},      {56, "rail distances", Kind::Text, false},
    {59, "railing material", Kind::Text, false},      {60, "handrail weld thickness", Kind::Number, false},
    {61, "lowest rail distance", Kind::Number, false},
    {100, "connection plate thickness", Kind::Number, false},
    {102, "connection plate material", Kind::Text, false},
    {103, "connection plate offset", Kind::Number, false},
    {104, "connection plate height", Kind::Number, false},
    {105, "bolt location", Kind::Number, false},      {106, "post extension", Kind::Number, false},
    {107, "bolt distance", Kind::Number, false},      {108, "connection plate length", Kind::Number, false},
    {109, "connection weld thickness", Kind::Number, false},
    {110, "connection weld type", Kind::Text, false}, {111, "connection hole diameter", Kind::Number, false},
    {112, "railing bolt diameter", Kind::Number, false},
    {113, "railing bolt grade", Kind::Text, false},   {114, "railing bolt settings", Kind::Text, false},
};

std::string Named(const StoredValueRule& rule) {
    return "parameter " + std::to_string(rule.id) + " (" + rule.name + ")";
}

// Why a present value cannot be used; empty when it can.
std::string Unreadable(const StoredValueRule& rule, const std::string& text) {
    host::Variant value;
    try {
        value = FromJsonText(text);
    } catch (const std::exception&) {
        return "cannot be read";
    }
    if (value.IsList()) return "is a list, not a single value";
    if (rule.kind == Kind::Text) return {};
    double n = 0;
    if (value.IsNumber())
        n = value.ToNumber();
    else if (!(value.IsText() && host::Variant::ParseNumber(value.ToText(), n)))
        return "is not a number";
    if (!std::isfinite(n)) return "is not a finite number";
    if (rule.kind == Kind::Count) {
        if (n != std::floor(n) || n < 0) return "is not a count (a whole number of 0 or more)";
        if (rule.required && n < 1) return "is 0";
    }
    return {};
}

// The component takes its local system from the first element it recorded: that must be the staircase's own
// central tube (a member of kind 1), or the staircase would be rebuilt somewhere else.
std::optional<std::string> TubeProblem(Document& document, host::ElementId staircase) {
    const auto recorded = document.RecordedElements(staircase);
    if (recorded.empty()) return "it has no recorded elements, so its place is unknown";
    const auto first = document.Element(recorded.front());
    const auto isTube = [](const ElementRecord& e) {
        return e.op == "CreateMember" && !e.args.empty() && e.args.back().is_number() && e.args.back().get<double>() == 1;
    };
    if (!first || first->macro != staircase || !isTube(*first))
        return "its central tube is missing (its first element " + std::to_string(recorded.front()) +
               " is no central tube of it)";
    int tubes = 0;
    for (const auto id : recorded)
        if (const auto e = document.Element(id); e && isTube(*e)) ++tubes;
    if (tubes > 1) return "it lists " + std::to_string(tubes) + " central tubes";
    return std::nullopt;
}

} // namespace

StaircaseCheck CheckStaircase(Document& document, host::ElementId staircase) {
    StaircaseCheck check;
    const std::string who = "staircase " + std::to_string(staircase) + ": ";
    const auto refuse = [&](const std::string& why) {
        check.refusal = who + why + "; it was left as it is";
        return check;
    };
    const auto stored = document.StoredParamTexts(staircase);
    for (const auto& rule : kRules) {
        const auto it = stored.find(rule.id);
        if (it == stored.end()) {
            if (rule.required) return refuse(Named(rule) + " is not stored and has no usable default");
            check.defaulted.push_back(Named(rule));
            continue;
        }
        if (const auto why = Unreadable(rule, it->second); !why.empty())
            return refuse("the stored " + Named(rule) + " " + why);
    }
    try {
        if (const auto problem = TubeProblem(document, staircase)) return refuse(*problem);
    } catch (const DocumentError& e) {
        check.refusal = e.what();
    }
    return check;
}

} // namespace wb
