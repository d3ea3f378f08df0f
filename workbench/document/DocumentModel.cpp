// Macro objects of the document: creation, position, summaries, and the object ids they share with elements.
#include "workbench/document/Document.h"

#include "workbench/document/ElementStaging.h"
#include "workbench/document/Sqlite.h"
#include "workbench/document/VariantJson.h"

namespace wb {

// Macro objects and elements share one id space (the objects table), so an id is never handed out twice.
host::ElementId Document::NewObjectId(const char* kind) {
    auto st = db_->Prepare("INSERT INTO objects(kind) VALUES(?)");
    st.Bind(1, kind).Run();
    return static_cast<host::ElementId>(db_->LastInsertId());
}

host::ElementId Document::CreateMacro(const std::string& typeKey, const std::string& macroKey,
                                      const host::Point& position) {
    sql::Transaction tx(*db_);
    const auto id = NewObjectId("macro");
    auto st = db_->Prepare("INSERT INTO macros(id, type_key, macro_key, x, y, z) VALUES(?, ?, ?, ?, ?, ?)");
    st.Bind(1, id).Bind(2, typeKey).Bind(3, macroKey).Bind(4, position[0]).Bind(5, position[1]).Bind(6, position[2]);
    st.Run();
    tx.Commit();
    return id;
}

std::optional<MacroRecord> Document::Macro(host::ElementId id) {
    auto st = db_->Prepare("SELECT id, type_key, macro_key, x, y, z FROM macros WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    return MacroRecord{static_cast<host::ElementId>(st.Int(0)), st.Text(1), st.Text(2),
                       {st.Real(3), st.Real(4), st.Real(5)}};
}

void Document::MoveMacro(host::ElementId id, const host::Point& position) {
    // A macro object already in place is not written again.
    auto st = db_->Prepare("UPDATE macros SET x = ?1, y = ?2, z = ?3 WHERE id = ?4 AND (x, y, z) IS NOT (?1, ?2, ?3)");
    st.Bind(1, position[0]).Bind(2, position[1]).Bind(3, position[2]).Bind(4, id).Run();
    if (db_->Changes() == 0 && !IsMacro(id)) throw DocumentError("no macro object " + std::to_string(id));
}

std::vector<MacroSummary> Document::MacroObjects() {
    WriteStaged();
    std::vector<MacroSummary> out;
    {
        auto st = db_->Prepare(
            "SELECT m.id, m.type_key, m.macro_key, m.x, m.y, m.z,"
            " (SELECT count(*) FROM elements e WHERE e.macro = m.id AND e.recorded IS NOT NULL)"
            " FROM macros m ORDER BY m.id");
        while (st.Step()) {
            MacroSummary s;
            s.id = static_cast<host::ElementId>(st.Int(0));
            s.typeKey = st.Text(1);
            s.macroKey = st.Text(2);
            s.position = {st.Real(3), st.Real(4), st.Real(5)};
            s.recordedElements = static_cast<std::int32_t>(st.Int(6));
            out.push_back(std::move(s));
        }
    }
    // A list has no text of its own: it is shown as stored, so a damaged value can still be listed and dumped.
    // A value that cannot be read (NaN, 1e999, nothing) is shown as stored too: it concerns its staircase only.
    for (auto& s : out)
        for (const auto& [param, text] : StoredParamTexts(s.id)) {
            try {
                const auto value = FromJsonText(text);
                s.params[param] = value.IsList() ? ToJson(value).dump() : value.ToText();
            } catch (const nlohmann::json::exception&) {
                s.params[param] = text;
            }
        }
    return out;
}

// Macro objects are never deleted while a generation runs, so one that was found stays found.
bool Document::IsMacro(host::ElementId id) {
    if (staging_ && staging_->knownMacros.count(id)) return true;
    auto st = db_->Prepare("SELECT 1 FROM macros WHERE id = ?");
    st.Bind(1, id);
    const bool found = st.Step();
    if (found && staging_) staging_->knownMacros.insert(id);
    return found;
}

} // namespace wb
