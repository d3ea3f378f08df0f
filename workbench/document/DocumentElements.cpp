// Elements of the document: creation, changes, recording in a macro object, and the reads that see what a
// running generation has staged.
#include "workbench/document/Document.h"

#include "workbench/document/BoundedJson.h"
#include "workbench/document/ElementStaging.h"
#include "workbench/document/JsonText.h"
#include "workbench/document/Sqlite.h"

namespace wb {

namespace {

// Keeps element rows either in the elements table or, while a generation is staging, in the
// staging's in-memory records, and every single-element read here looks at the staged records
// first. Most staged writes pass Journal a lambda that puts back the earlier record, changes text
// or recording. The listings (Elements, ElementIds, RecordedElements, StrayElements) call
// WriteStaged first so their SQL sees staged rows. Arguments and changes stay JSON text and are
// parsed only when a record is asked for. Creation order is the seq column; the position within a
// macro object is the recorded column.
constexpr const char* kElementColumns = "id, seq, macro, recorded, op, target, args, changes";

// Column indexes follow kElementColumns; a NULL macro or target becomes 0 and a NULL recorded
// leaves the optional empty.
ElementText ReadElementText(const sql::Statement& st) {
    ElementText e;
    e.id = static_cast<host::ElementId>(st.Int(0));
    e.seq = st.Int(1);
    e.macro = st.IsNull(2) ? 0 : static_cast<host::ElementId>(st.Int(2));
    if (!st.IsNull(3)) e.recorded = static_cast<std::int32_t>(st.Int(3));
    e.op = st.Text(4);
    e.target = st.IsNull(5) ? 0 : static_cast<host::ElementId>(st.Int(5));
    e.args = st.Text(6);
    e.changes = st.Text(7);
    return e;
}

// A damaged record is named by where it lives, not by the parser's words.
nlohmann::json ParseRecordPart(const ElementText& t, const std::string& text, const char* part) {
    try {
        return ParseBoundedJson(text);
    } catch (const nlohmann::json::exception&) {
        // Only JSON parse errors are renamed; the message names the macro object (or none), the
        // element id and which part failed.
        throw DocumentError("damaged helko document: elements table, " +
                            (t.macro != 0 ? "staircase " + std::to_string(t.macro) : std::string("no staircase")) +
                            ", element " + std::to_string(t.id) + ": its " + part + " cannot be read");
    }
}

// The element as created: its arguments read back, its later changes left out.
ElementRecord Created(const ElementText& t) {
    ElementRecord e;
    e.id = t.id;
    e.seq = t.seq;
    e.macro = t.macro;
    e.recorded = t.recorded;
    e.op = t.op;
    e.target = t.target;
    // The changes text is left unparsed, so VisitElementCreation never pays for a long list of
    // changes.
    e.args = ParseRecordPart(t, t.args, "arguments");
    return e;
}

ElementRecord Parsed(const ElementText& t) {
    ElementRecord e = Created(t);
    e.changes = ParseRecordPart(t, t.changes, "list of changes");
    return e;
}

ElementRecord ReadElement(const sql::Statement& st) { return Parsed(ReadElementText(st)); }

// Adds one item to a JSON array text ("[]" or "[a,b]").
void AppendItem(std::string& array, std::string_view item) {
    // Worked cases: "[]" has open 0 and close 1, and the first non-blank after the bracket is the
    // close, so no comma is added and the result is "[x]"; "[a]" finds 'a' first and gives
    // "[a,x]"; "[ ]" also counts as empty.
    const auto close = array.find_last_of(']');
    const auto open = array.find('[');
    if (open == std::string::npos || close == std::string::npos || close < open)
        throw DocumentError("damaged list of changes: " + array);
    const bool empty = array.find_first_not_of(" \t\r\n", open + 1) == close;
    array.erase(close);
    if (!empty) array += ',';
    array += item;
    array += ']';
}

std::string ChangeText(std::string_view op, std::string_view argsText) {
    // The item is {"args":<argsText>,"op":"<op>"}: the op is escaped as a JSON string, and the
    // args text is put in unchecked.
    std::string item = "{\"args\":";
    item += argsText;
    item += ",\"op\":";
    AppendJsonString(item, op);
    item += '}';
    return item;
}

} // namespace

bool Document::IsElement(host::ElementId id) {
    // Staged first: an element that exists only in the staging still counts.
    if (StagedRecord(id)) return true;
    auto st = db_->Prepare("SELECT 1 FROM elements WHERE id = ?");
    st.Bind(1, id);
    return st.Step();
}

// A reused id keeps its place in the creation order: the k-th element of a regeneration takes over the
// k-th old id, so the old places are already in the order the new elements are made.
host::ElementId Document::InsertElement(ElementText element, std::optional<host::ElementId> reuseId) {
    if (staging_) {
        // A new id is drawn from the file at once (ids are never handed out twice); the row waits.
        const host::ElementId id = reuseId ? *reuseId : NewObjectId("element");
        auto& records = staging_->records;
        std::optional<std::int64_t> seq;
        // An id already staged keeps the seq it had; the journal entry restores that earlier
        // staged record.
        if (const auto previous = records.find(id); previous != records.end()) {
            seq = previous->second.seq;
            staging_->Journal([this, kept = previous->second] { staging_->records[kept.id] = kept; });
        } else {
            // A reused id with no file row gets no seq here and falls through to ++lastSeq below.
            if (reuseId) seq = SeqInFile(id);
            staging_->Journal([this, id] { staging_->records.erase(id); });
        }
        // The cached creation view is dropped so VisitElementCreation parses the new arguments.
        staging_->created.erase(id);
        ElementText& e = records[id] = std::move(element);
        e.id = id;
        e.seq = seq ? *seq : ++staging_->lastSeq;
        return id;
    }
    // Delete and re-insert run in one transaction, so a failure leaves the old row in place.
    sql::Transaction tx(*db_);
    host::ElementId id = 0;
    std::optional<std::int64_t> seq;
    if (reuseId) {
        id = *reuseId;
        seq = SeqInFile(id);
        auto del = db_->Prepare("DELETE FROM elements WHERE id = ?");
        del.Bind(1, id).Run();
        // Makes sure an objects row with this id exists before the element row is inserted; an
        // existing one is left as it is.
        auto keep = db_->Prepare("INSERT OR IGNORE INTO objects(id, kind) VALUES(?, 'element')");
        keep.Bind(1, id).Run();
    } else {
        id = NewObjectId("element");
    }
    // With no seq (a new id, or a reused id without a row) the next seq is max + 1, e.g. 8 after a
    // highest seq of 7; a reused id keeps its old place.
    auto st = db_->Prepare(
        "INSERT INTO elements(id, seq, macro, recorded, op, target, args, changes)"
        " VALUES(?, coalesce(?, (SELECT coalesce(max(seq), 0) + 1 FROM elements)), ?, ?, ?, ?, ?, ?)");
    st.Bind(1, id).Bind(2, seq);
    // 0 stands for no macro object or no target and is stored as NULL.
    if (element.macro != 0) st.Bind(3, element.macro); else st.BindNull(3);
    st.Bind(4, element.recorded);
    st.Bind(5, element.op);
    if (element.target != 0) st.Bind(6, element.target); else st.BindNull(6);
    st.Bind(7, element.args).Bind(8, element.changes).Run();
    tx.Commit();
    return id;
}

host::ElementId Document::InsertElement(const ElementRecord& element, std::optional<host::ElementId> reuseId) {
    ElementText text;
    text.macro = element.macro;
    text.recorded = element.recorded;
    text.op = element.op;
    text.target = element.target;
    text.args = JsonText(element.args);
    text.changes = JsonText(element.changes);
    return InsertElement(std::move(text), reuseId);
}

ElementText* Document::StageElement(host::ElementId id) {
    if (auto* staged = StagedRecord(id)) return staged;
    auto st = db_->Prepare(std::string("SELECT ") + kElementColumns + " FROM elements WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return nullptr;
    auto inFile = ReadElementText(st);
    // The macro object's recording was forgotten in this generation, so the copied row must not
    // keep its old position.
    if (staging_->forgottenMacros.count(inFile.macro)) inFile.recorded.reset();
    return &staging_->Stage(std::move(inFile));
}

std::optional<std::int64_t> Document::SeqInFile(host::ElementId id) {
    // The cache is filled by ElementIds, so a regeneration need not ask the file again for each
    // old id.
    if (staging_) {
        if (const auto known = staging_->seqInFile.find(id); known != staging_->seqInFile.end()) return known->second;
    }
    auto st = db_->Prepare("SELECT seq FROM elements WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    return st.Int(0);
}

std::optional<ElementRecord> Document::Element(host::ElementId id) {
    // A staged record is parsed again on each call, changes included.
    if (const auto* staged = StagedRecord(id)) return Parsed(*staged);
    auto st = db_->Prepare(std::string("SELECT ") + kElementColumns + " FROM elements WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    auto e = ReadElement(st);
    // Forgetting is only remembered in the staging, so the file's position is hidden here.
    if (staging_ && staging_->forgottenMacros.count(e.macro)) e.recorded.reset();
    return e;
}

bool Document::VisitElementCreation(host::ElementId id, const std::function<void(const ElementRecord&)>& use) {
    if (const auto* staged = StagedRecord(id)) {
        auto known = staging_->created.find(id);
        // Parsed once per staged id and kept until InsertElement or DeleteElement drops the entry.
        if (known == staging_->created.end()) known = staging_->created.emplace(id, Created(*staged)).first;
        known->second.macro = staged->macro;  // these two may change after creation
        known->second.recorded = staged->recorded;
        use(known->second);
        return true;
    }
    auto st = db_->Prepare(std::string("SELECT ") + kElementColumns + " FROM elements WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return false;
    use(Created(ReadElementText(st)));
    return true;
}

std::optional<std::string> Document::ElementOp(host::ElementId id) {
    if (const auto* staged = StagedRecord(id)) return staged->op;
    auto st = db_->Prepare("SELECT op FROM elements WHERE id = ?");
    st.Bind(1, id);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

std::vector<ElementRecord> Document::Elements(std::optional<host::ElementId> macro) {
    // Staged rows go to the file first so the query below sees them.
    WriteStaged();
    std::vector<ElementRecord> out;
    auto st = db_->Prepare(std::string("SELECT ") + kElementColumns + " FROM elements" +
                           (macro ? " WHERE macro = ?" : "") + " ORDER BY seq");
    if (macro) st.Bind(1, *macro);
    while (st.Step()) out.push_back(ReadElement(st));
    return out;
}

std::vector<host::ElementId> Document::ElementIds(host::ElementId macro) {
    WriteStaged();
    std::vector<host::ElementId> out;
    auto st = db_->Prepare("SELECT id, seq FROM elements WHERE macro = ? ORDER BY seq");
    st.Bind(1, macro);
    while (st.Step()) {
        out.push_back(static_cast<host::ElementId>(st.Int(0)));
        if (staging_) staging_->seqInFile[out.back()] = st.Int(1);  // the places a regeneration takes over
    }
    return out;
}

void Document::AppendChange(host::ElementId id, const std::string& op, const nlohmann::json& args) {
    AppendChangeText(id, op, JsonText(args));
}

// Appended as text: the element's earlier changes are never parsed and written out again.
void Document::AppendChangeText(host::ElementId id, std::string_view op, std::string_view argsText) {
    const std::string item = ChangeText(op, argsText);
    if (staging_) {
        auto* element = StageElement(id);
        if (!element) throw DocumentError("no element " + std::to_string(id));
        // The journal keeps the whole earlier changes text, so undoing is one assignment.
        staging_->Journal([this, id, before = element->changes] {
            if (auto* e = StagedRecord(id)) e->changes = before;
        });
        AppendItem(element->changes, item);
        return;
    }
    // In SQLite, '$[#]' inserts past the last array item, and json(?) makes the item go in as
    // JSON, not as a quoted string.
    auto st = db_->Prepare("UPDATE elements SET changes = json_insert(changes, '$[#]', json(?)) WHERE id = ?");
    st.Bind(1, item).Bind(2, id).Run();
    // No row changed means no element has this id.
    if (db_->Changes() == 0) throw DocumentError("no element " + std::to_string(id));
}

void Document::AddToMacro(host::ElementId macro, host::ElementId element) {
    if (!IsMacro(macro)) throw DocumentError("no macro object " + std::to_string(macro));
    if (staging_) {
        auto* found = StageElement(element);
        if (!found) throw DocumentError("no element " + std::to_string(element));
        // Already recorded in this macro object: it keeps its position.
        if (found->macro == macro && found->recorded) return;
        auto last = staging_->lastRecorded.find(macro);
        // The first recording for this macro object in the generation starts from the highest
        // position in the file or the staging, e.g. file 3 and a staged 5 give 5, so the element
        // gets 6.
        if (last == staging_->lastRecorded.end()) {
            // The file's highest position may belong to a row a staged record replaces: at worst a gap,
            // never a position out of order.
            std::int32_t highest = 0;
            auto st = db_->Prepare("SELECT coalesce(max(recorded), 0) FROM elements WHERE macro = ?");
            st.Bind(1, macro);
            if (st.Step()) highest = static_cast<std::int32_t>(st.Int(0));
            for (const auto& [id, e] : staging_->records)
                if (e.macro == macro && e.recorded) highest = std::max(highest, *e.recorded);
            last = staging_->lastRecorded.emplace(macro, highest).first;
        }
        ElementText& e = *found;
        staging_->Journal([this, element, macro, oldMacro = e.macro, oldRecorded = e.recorded] {
            if (auto* r = StagedRecord(element)) {
                r->macro = oldMacro;
                r->recorded = oldRecorded;
            }
            // Undoing also takes back the counter step, so the next position is handed out again.
            --staging_->lastRecorded[macro];
        });
        e.macro = macro;
        e.recorded = ++last->second;
        return;
    }
    // ?1 is used three times. The NOT clause leaves an element already recorded in this macro
    // object untouched; any other gets the macro object's highest position plus one.
    auto st = db_->Prepare(
        "UPDATE elements SET macro = ?1,"
        " recorded = (SELECT coalesce(max(recorded), 0) + 1 FROM elements WHERE macro = ?1)"
        " WHERE id = ?2 AND NOT (macro IS ?1 AND recorded IS NOT NULL)");
    st.Bind(1, macro).Bind(2, element).Run();
    // No change with an existing element means it was already recorded there, which is not an
    // error.
    if (db_->Changes() == 0 && !IsElement(element)) throw DocumentError("no element " + std::to_string(element));
}

std::vector<host::ElementId> Document::RecordedElements(host::ElementId macro) {
    WriteStaged();
    std::vector<host::ElementId> out;
    auto st = db_->Prepare("SELECT id FROM elements WHERE macro = ? AND recorded IS NOT NULL ORDER BY recorded");
    st.Bind(1, macro);
    while (st.Step()) out.push_back(static_cast<host::ElementId>(st.Int(0)));
    return out;
}

// Staged, only remembered: the rows a regeneration rewrites anyway are not written twice.
void Document::ForgetRecording(host::ElementId macro) {
    // Without staging the positions are cleared in the file at once.
    if (!staging_) {
        auto st = db_->Prepare("UPDATE elements SET recorded = NULL WHERE macro = ?");
        st.Bind(1, macro).Run();
        return;
    }
    for (auto& [id, e] : staging_->records)
        if (e.macro == macro) e.recorded.reset();
    // Marking the macro object makes StageElement and Element hide the file's old positions, and
    // the counter at 0 restarts numbering at 1.
    staging_->forgottenMacros.insert(macro);
    staging_->lastRecorded[macro] = 0;
}

void Document::DeleteElement(host::ElementId id) {
    if (staging_) {
        // The cached file seq and creation view go with the element, so neither is used for it
        // later.
        staging_->seqInFile.erase(id);
        staging_->created.erase(id);
        if (const auto it = staging_->records.find(id); it != staging_->records.end()) {
            staging_->Journal([this, kept = it->second] { staging_->records[kept.id] = kept; });
            staging_->records.erase(it);
        }
    }
    // The file row is deleted even while staging; as in DeleteMacro, the elements row goes with
    // the objects row.
    auto st = db_->Prepare("DELETE FROM objects WHERE id = ? AND kind = 'element'");
    st.Bind(1, id).Run();
}

std::vector<host::ElementId> Document::StrayElements() {
    WriteStaged();
    std::vector<host::ElementId> out;
    auto st = db_->Prepare("SELECT id FROM elements WHERE macro IS NULL ORDER BY seq");
    while (st.Step()) out.push_back(static_cast<host::ElementId>(st.Int(0)));
    return out;
}

} // namespace wb
