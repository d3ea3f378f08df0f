// Reading element records from the document's tables, element by element through the reader the dump's uses.
#include "workbench/records/DocumentRecords.h"

#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#include <set>
#include <string>

namespace wb::geometry {

namespace {

Vec3 ToVec(const host::Point& p) { return {p[0], p[1], p[2]}; }

} // namespace

ModelRecords ReadModelRecords(Document& doc, std::optional<host::ElementId> staircase, std::ostream& messages) {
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

    ElementReader reader(out, messages);
    std::set<std::string> profileNames;
    for (const wb::ElementRecord& e : doc.Elements(staircase)) {
        reader.Read(e.id, e.macro, e.op, e.args, e.changes);
        if (auto name = ProfileName(e)) profileNames.insert(std::move(*name));
    }
    for (const auto& name : profileNames)
        if (const auto p = doc.FindProfile(name)) out.profiles[name] = {p->kind, ToVec(p->boxMin), ToVec(p->boxMax)};
    return out;
}

} // namespace wb::geometry
