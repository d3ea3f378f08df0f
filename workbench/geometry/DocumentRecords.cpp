// Reading element records from the document's tables, element by element through the reader the dump's uses.
#include "workbench/geometry/DocumentRecords.h"

#include "component/host/ElementFields.h"

#include "workbench/document/Document.h"

#include <set>
#include <string>

namespace wb::geometry {

namespace {

Vec3 ToVec(const host::Point& p) { return {p[0], p[1], p[2]}; }

// The profile an element's creation names, if its operation has one.
std::optional<std::string> ProfileNamed(const wb::ElementRecord& e) {
    // The position of the operation's "profile" field among its arguments. The name is taken only
    // when the arguments are an array long enough to hold it and that slot is a string.
    const auto at = host::records::FieldIndex(e.op, "profile");
    if (at && e.args.is_array() && e.args.size() > *at && e.args[*at].is_string()) return e.args[*at].get<std::string>();
    return std::nullopt;
}

} // namespace

ModelRecords ReadModelRecords(Document& doc, std::optional<host::ElementId> staircase, std::ostream& messages) {
    // A named staircase must be a macro object, or DocumentError is thrown before anything is
    // read. With none named, every macro and element is read.
    if (staircase && !doc.IsMacro(*staircase)) throw DocumentError("no macro object " + std::to_string(*staircase));
    ModelRecords out;
    out.units = doc.Units();

    for (const MacroSummary& m : doc.MacroObjects()) {
        if (staircase && m.id != *staircase) continue;
        MacroRecord r;
        r.id = m.id;
        r.position = ToVec(m.position);
        for (const auto& [param, text] : m.params) AddStoredParam(r, param, text);
        out.macros.push_back(std::move(r));
    }

    // The reader appends each element's record to `out` and writes its complaints to `messages`.
    ElementReader reader(out, messages);
    // A set, so a profile named by many elements is looked up once.
    std::set<std::string> profileNames;
    for (const wb::ElementRecord& e : doc.Elements(staircase)) {
        reader.Read(e.id, e.macro, e.op, e.args, e.changes);
        if (auto name = ProfileNamed(e)) profileNames.insert(std::move(*name));
    }
    for (const auto& name : profileNames)
        if (const auto p = doc.FindProfile(name)) out.profiles[name] = {p->kind, ToVec(p->boxMin), ToVec(p->boxMax)};
    return out;
}

} // namespace wb::geometry
