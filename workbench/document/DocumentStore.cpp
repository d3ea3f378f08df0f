// What the document keeps beside the model: stored parameter values, stored objects, profiles and families.
#include "workbench/document/Document.h"

#include "workbench/document/ElementStaging.h"
#include "workbench/document/Sqlite.h"
#include "workbench/document/VariantJson.h"

#include <cmath>

namespace wb {

namespace {

// An upsert keyed on macro and parameter: storing a pair that exists replaces its value instead of
// adding a row. Values are kept as JSON text.
constexpr const char* kStoreParam =
    "INSERT INTO params(macro, param, value) VALUES(?, ?, ?) ON CONFLICT(macro, param) DO UPDATE SET value = excluded.value";

// Stored as it is already: the same kind and value (a zero keeps its sign; NaN is never the same).
bool SameValue(const host::Variant& a, const host::Variant& b) {
    // Numbers compare by value and by sign, so 0.0 and -0.0 differ and are written anew. A NaN
    // never equals itself, so a stored NaN is always rewritten.
    if (a.IsNumber() && b.IsNumber())
        return a.ToNumber() == b.ToNumber() && std::signbit(a.ToNumber()) == std::signbit(b.ToNumber());
    return a == b;
}

} // namespace

// Writes every time, as one statement with no transaction of its own. StoreParams skips values
// already stored.
void Document::StoreParam(host::ElementId macro, std::int32_t param, const host::Variant& value) {
    auto st = db_->Prepare(kStoreParam);
    st.Bind(1, macro).Bind(2, param).Bind(3, ToJson(value).dump()).Run();
}

void Document::StoreParams(host::ElementId macro,
                           const std::vector<std::pair<std::int16_t, host::Variant>>& values) {
    // Pointers into `values`, which stays unchanged for the whole call, so they remain valid until
    // the writes below.
    std::vector<const std::pair<std::int16_t, host::Variant>*> changed;
    {
        // Maps each parameter id to its wanted value. A repeated id keeps the pointer to its last
        // entry: for {(3,a),(3,b)}, wanted[3] is &b.
        std::map<std::int32_t, const host::Variant*> wanted;
        for (const auto& entry : values) wanted[entry.first] = &entry.second;
        auto st = db_->Prepare("SELECT param, value FROM params WHERE macro = ?");
        st.Bind(1, macro);
        while (st.Step()) {
            const auto it = wanted.find(static_cast<std::int32_t>(st.Int(0)));
            if (it == wanted.end()) continue;
            try {
                // A null pointer marks the parameter as already stored, so the loop below leaves
                // it out.
                if (SameValue(*it->second, FromJsonText(st.Text(1)))) it->second = nullptr;
            } catch (const nlohmann::json::exception&) {
                // an unreadable stored value is simply written anew
            }
        }
        // Every id of `values` is in `wanted`, so `it` is always found. With {(3,a),(3,b)}, only
        // (3,b) can match, so each id is written at most once.
        for (const auto& entry : values) {
            const auto it = wanted.find(entry.first);
            if (it->second == &entry.second) changed.push_back(&entry);  // the last value of an id counts
        }
    }
    // When nothing differs, no transaction is opened and the file is not touched.
    if (changed.empty()) return;
    // All changed values go in one transaction: a failure partway writes none of them.
    sql::Transaction tx(*db_);
    auto st = db_->Prepare(kStoreParam);
    for (const auto* entry : changed) {
        st.Bind(1, macro).Bind(2, entry->first).Bind(3, ToJson(entry->second).dump()).Run();
        // Reset lets the one prepared statement be bound again for the next entry.
        st.Reset();
    }
    tx.Commit();
}

namespace {
// A damaged value is named by where it lives, not by the parser's words.
host::Variant ReadStoredValue(host::ElementId macro, std::int32_t param, std::string_view text) {
    // Only JSON parse errors become DocumentError; any other exception passes through unchanged.
    try {
        return FromJsonText(text);
    } catch (const nlohmann::json::exception&) {
        throw DocumentError("damaged helko document: params table, staircase " + std::to_string(macro) +
                            ", parameter " + std::to_string(param) + ": the stored value cannot be read");
    }
}
} // namespace

// Returns nullopt only when no row exists. A row that cannot be parsed throws instead.
std::optional<host::Variant> Document::StoredParam(host::ElementId macro, std::int32_t param) {
    auto st = db_->Prepare("SELECT value FROM params WHERE macro = ? AND param = ?");
    st.Bind(1, macro).Bind(2, param);
    if (!st.Step()) return std::nullopt;
    return ReadStoredValue(macro, param, st.Text(0));
}

// One damaged value makes the whole call throw. StoredParamTexts reads the same rows unparsed, for
// listings that must still work on a damaged file.
std::map<std::int32_t, host::Variant> Document::StoredParams(host::ElementId macro) {
    std::map<std::int32_t, host::Variant> out;
    auto st = db_->Prepare("SELECT param, value FROM params WHERE macro = ? ORDER BY param");
    st.Bind(1, macro);
    while (st.Step()) {
        const auto param = static_cast<std::int32_t>(st.Int(0));
        out[param] = ReadStoredValue(macro, param, st.Text(1));
    }
    return out;
}

std::map<std::int32_t, std::string> Document::StoredParamTexts(host::ElementId macro) {
    std::map<std::int32_t, std::string> out;
    auto st = db_->Prepare("SELECT param, value FROM params WHERE macro = ? ORDER BY param");
    st.Bind(1, macro);
    while (st.Step()) out[static_cast<std::int32_t>(st.Int(0))] = st.Text(1);
    return out;
}

// Sections are read first so that a section with no fields still appears, empty. The fields then
// fill their sections, creating any section that has no row of its own.
StoredSections Document::ReadStoredObject(std::int32_t kind, host::ElementId object) {
    StoredSections out;
    {
        auto st = db_->Prepare("SELECT section FROM stored_sections WHERE kind = ? AND object = ?");
        st.Bind(1, kind).Bind(2, object);
        while (st.Step()) out[st.Text(0)];
    }
    auto st = db_->Prepare("SELECT section, field, is_int, value FROM stored_fields WHERE kind = ? AND object = ?");
    st.Bind(1, kind).Bind(2, object);
    while (st.Step())
        out[st.Text(0)][static_cast<std::int32_t>(st.Int(1))] = StoredField{st.Int(2) != 0, st.Real(3)};
    return out;
}

// Replaces all that is stored for this kind and object: old sections are deleted, then the new
// sections and fields are inserted.
void Document::WriteStoredObject(std::int32_t kind, host::ElementId object, const StoredSections& sections) {
    if (!Exists(object)) throw DocumentError("no object " + std::to_string(object) + " to store data with");
    // Storing what is already stored writes nothing (a regeneration stores the same record again).
    if (ReadStoredObject(kind, object) == sections) return;
    // The delete and the inserts commit together, so a failure leaves the earlier sections in
    // place.
    sql::Transaction tx(*db_);
    {
        auto del = db_->Prepare("DELETE FROM stored_sections WHERE kind = ? AND object = ?");
        del.Bind(1, kind).Bind(2, object).Run();
    }
    auto sec = db_->Prepare("INSERT INTO stored_sections(kind, object, section) VALUES(?, ?, ?)");
    auto fld = db_->Prepare(
        "INSERT INTO stored_fields(kind, object, section, field, is_int, value) VALUES(?, ?, ?, ?, ?, ?)");
    for (const auto& [key, fields] : sections) {
        sec.Bind(1, kind).Bind(2, object).Bind(3, key).Run();
        sec.Reset();
        for (const auto& [field, value] : fields) {
            fld.Bind(1, kind).Bind(2, object).Bind(3, key).Bind(4, field).Bind(5, value.isInt ? 1 : 0);
            fld.Bind(6, value.value).Run();
            fld.Reset();
        }
    }
    tx.Commit();
}

// Parameter ?10 set keeps the stored loaded flag on update; unset overwrites it. A new name always
// takes `loaded`. The WHERE skips the update when kind and box match and, unless the flag is kept,
// loaded matches too. So remembering a stored loaded=1 profile with the same box writes nothing
// and keeps loaded=1.
void Document::WriteProfile(const Profile& p, bool loaded, bool keepLoadedFlag) {
    auto st = db_->Prepare(
        "INSERT INTO profiles(name, kind, min_x, min_y, min_z, max_x, max_y, max_z, loaded)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(name) DO UPDATE SET kind = excluded.kind,"
        " min_x = excluded.min_x, min_y = excluded.min_y, min_z = excluded.min_z,"
        " max_x = excluded.max_x, max_y = excluded.max_y, max_z = excluded.max_z,"
        " loaded = CASE WHEN ?10 THEN profiles.loaded ELSE excluded.loaded END"
        // An entry already as it is stays unwritten.
        " WHERE (profiles.kind, profiles.min_x, profiles.min_y, profiles.min_z, profiles.max_x, profiles.max_y,"
        " profiles.max_z) IS NOT (excluded.kind, excluded.min_x, excluded.min_y, excluded.min_z, excluded.max_x,"
        " excluded.max_y, excluded.max_z) OR (NOT ?10 AND profiles.loaded IS NOT excluded.loaded)");
    st.Bind(1, p.name).Bind(2, p.kind);
    // Box minimum binds to 3–5 and maximum to 6–8, in x, y, z order, matching the column list.
    for (int i = 0; i < 3; ++i) st.Bind(3 + i, p.boxMin[i]).Bind(6 + i, p.boxMax[i]);
    st.Bind(9, loaded ? 1 : 0).Bind(10, keepLoadedFlag ? 1 : 0).Run();
}

// Also sets loaded to 1 on an entry whose box is unchanged.
void Document::LoadProfile(const Profile& profile) { WriteProfile(profile, true, false); }

void Document::RememberProfile(const Profile& profile) {
    // Within a generation, once per profile is enough: the catalogue does not change under it.
    if (staging_ && !staging_->rememberedProfiles.insert(profile.name).second) return;
    WriteProfile(profile, false, true);
}

// A name not in the table changes nothing and raises nothing.
void Document::UnloadProfile(const std::string& name) {
    auto st = db_->Prepare("UPDATE profiles SET loaded = 0 WHERE name = ?");
    st.Bind(1, name).Run();
}

namespace {
// ReadProfile reads these columns by index 0 to 8, so the list and that function must change
// together.
constexpr const char* kProfileColumns = "name, kind, min_x, min_y, min_z, max_x, max_y, max_z, loaded";

ProfileEntry ReadProfile(const sql::Statement& st) {
    ProfileEntry p;
    p.name = st.Text(0);
    p.kind = static_cast<std::int32_t>(st.Int(1));
    for (int i = 0; i < 3; ++i) {
        p.boxMin[i] = st.Real(2 + i);
        p.boxMax[i] = st.Real(5 + i);
    }
    p.loaded = st.Int(8) != 0;
    return p;
}
} // namespace

std::vector<ProfileEntry> Document::LoadedProfiles() {
    std::vector<ProfileEntry> out;
    // An upsert updates in place and keeps the rowid, so an entry keeps its first place when
    // rewritten.
    auto st = db_->Prepare(std::string("SELECT ") + kProfileColumns + " FROM profiles WHERE loaded <> 0 ORDER BY rowid");
    while (st.Step()) out.push_back(ReadProfile(st));
    return out;
}

std::optional<ProfileEntry> Document::FindProfile(const std::string& name) {
    auto st = db_->Prepare(std::string("SELECT ") + kProfileColumns + " FROM profiles WHERE name = ?");
    st.Bind(1, name);
    if (!st.Step()) return std::nullopt;
    return ReadProfile(st);
}

// The name is the key: adding an existing name only replaces its category and keeps its place in
// Families().
void Document::AddFamily(const FamilyEntry& family) {
    auto st = db_->Prepare(
        "INSERT INTO families(name, category) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET category = excluded.category");
    st.Bind(1, family.name).Bind(2, family.category).Run();
}

void Document::RemoveFamily(const std::string& name) {
    auto st = db_->Prepare("DELETE FROM families WHERE name = ?");
    st.Bind(1, name).Run();
}

// Listed in rowid order, the order in which names were first added.
std::vector<FamilyEntry> Document::Families() {
    std::vector<FamilyEntry> out;
    auto st = db_->Prepare("SELECT name, category FROM families ORDER BY rowid");
    while (st.Step()) out.push_back({st.Text(0), st.Text(1)});
    return out;
}

} // namespace wb
