// The CAD document: one SQLite file holding variables, user axes, selection, command log, macro objects,
// elements, stored parameter values, stored objects, loaded profiles and families.
#pragma once

#include "component/host/Geometry.h"
#include "component/host/Variant.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/document/DocumentError.h"
#include "workbench/document/DocumentTypes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

namespace sql {
class Connection;
class Transaction;
}

struct ElementStaging;
class DocumentLock;

// How a change reaches the file. A command that changes the document (anything a person starts: create, modify,
// update, delete, undo) holds a CommandTransaction from start to end: all it writes lands together or not at all.
// Below it, an operation of several writes (the model server changing an element) runs them in a Step, which joins
// the command's transaction or the generation's staging. A generation is the model server's IdList: it stages its
// element writes and keeps or drops them whole. New writing code uses these two and nothing else; the raw
// connection (DocumentSql.h) is for the document's own parts, the generation and tests.
class Document : public std::enable_shared_from_this<Document> {
public:
    // A new document; refuses to overwrite an existing file. It loads every catalogue profile of its unit
    // system and the catalogue's families; the two-argument form reads the shipped catalogs.
    static std::shared_ptr<Document> Create(const std::filesystem::path& file, UnitSystem units,
                                            std::shared_ptr<const Catalogs> catalogs);
    static std::shared_ptr<Document> Create(const std::filesystem::path& file, UnitSystem units);
    // The document `file`, made with the shipped catalogs when missing. Several programs may do this at once: one
    // makes it, the others open it. A document made here that holds no object when it closes goes again.
    static std::shared_ptr<Document> OpenOrCreate(const std::filesystem::path& file, UnitSystem units);
    // An existing document; a foreign, damaged or newer file throws DocumentError and is left as it was.
    // Readers share a document with other readers and work on read-only files; a writer waits until it has the
    // document to itself. Either gives up with the "in use" line after DocumentLock::kPatience. A keeper is a writer
    // that holds the document for a long time (the window): readers may open it meanwhile, writers may not.
    enum class Access { Read, Write, Keep };
    static std::shared_ptr<Document> Open(const std::filesystem::path& file, Access access = Access::Write);
    // For tests: a private in-memory document; without catalogs it has no profiles and no families.
    static std::shared_ptr<Document> CreateInMemory(UnitSystem units, std::shared_ptr<const Catalogs> catalogs = {});
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    UnitSystem Units() const { return units_; }
    const std::filesystem::path& Path() const { return path_; }

    // Variables ("MEASUREMENT": 1 metric, 0 imperial); an unknown variable is empty.
    host::Variant GetVariable(const std::string& name);
    void SetVariable(const std::string& name, const host::Variant& value);

    // The drawing's user coordinate axes; world X and Y until set.
    void SetUcsAxes(const host::Vector& x, const host::Vector& y);
    void GetUcsAxes(host::Vector& x, host::Vector& y);

    // Objects selected before a command. Ids are looked up for their kind names; unknown ids throw.
    void SetPreSelection(const std::vector<host::ElementId>& ids);
    void SetPreSelection(const std::vector<SelectionEntry>& entries);  // as given, unchecked
    std::vector<SelectionEntry> PreSelection();
    std::string KindName(host::ElementId id);  // "" for an unknown id

    // Command bracketing and its log.
    void BeginCommand();
    void EndCommand();
    // Closes the command left open when a plain command's Run returned; answers whether one was open.
    bool CloseOpenCommand();
    std::optional<CommandEntry> OpenCommand();
    std::vector<CommandEntry> CommandLog();

    // Macro objects.
    host::ElementId CreateMacro(const std::string& typeKey, const std::string& macroKey, const host::Point& position);
    std::optional<MacroRecord> Macro(host::ElementId id);
    void MoveMacro(host::ElementId id, const host::Point& position);
    std::vector<MacroSummary> MacroObjects();
    bool IsMacro(host::ElementId id);
    bool IsElement(host::ElementId id);
    bool Exists(host::ElementId id) { return IsMacro(id) || IsElement(id); }

    // Elements. A reused id replaces the element row under that id (regeneration keeps ids stable).
    host::ElementId InsertElement(ElementText element, std::optional<host::ElementId> reuseId = {});
    host::ElementId InsertElement(const ElementRecord& element, std::optional<host::ElementId> reuseId = {});
    std::optional<ElementRecord> Element(host::ElementId id);
    // Shows the element as it was created (its changes left out) to `use`; false when there is no such element.
    // A staged element's arguments are read once and kept while it stays as it is.
    bool VisitElementCreation(host::ElementId id, const std::function<void(const ElementRecord&)>& use);
    std::optional<std::string> ElementOp(host::ElementId id);  // the creating operation, without reading the rest
    // All elements in creation order, or those belonging to one macro object.
    std::vector<ElementRecord> Elements(std::optional<host::ElementId> macro = {});
    std::vector<host::ElementId> ElementIds(host::ElementId macro);  // in creation order
    void AppendChange(host::ElementId id, const std::string& op, const nlohmann::json& args);
    void AppendChangeText(host::ElementId id, std::string_view op, std::string_view argsText);
    // Records the element as the macro object's next element (an element already recorded there stays put).
    void AddToMacro(host::ElementId macro, host::ElementId element);
    std::vector<host::ElementId> RecordedElements(host::ElementId macro);
    void ForgetRecording(host::ElementId macro);  // the recorded order starts anew (a regeneration pass)
    void DeleteElement(host::ElementId id);
    // Removes a macro object with its elements, stored values and stored objects, all or nothing.
    void DeleteMacro(host::ElementId id);

    // Stored parameter values of a macro object, kind preserved.
    void StoreParam(host::ElementId macro, std::int32_t param, const host::Variant& value);
    // All or none; values already stored as they are are not written again.
    void StoreParams(host::ElementId macro, const std::vector<std::pair<std::int16_t, host::Variant>>& values);
    std::optional<host::Variant> StoredParam(host::ElementId macro, std::int32_t param);
    std::map<std::int32_t, host::Variant> StoredParams(host::ElementId macro);
    std::map<std::int32_t, std::string> StoredParamTexts(host::ElementId macro);  // as written, unread
    // Elements that belong to no macro object, in creation order.
    std::vector<host::ElementId> StrayElements();

    // Stored objects: numbered or text-keyed sections of numbered fields, per kind and object.
    StoredSections ReadStoredObject(std::int32_t kind, host::ElementId object);
    void WriteStoredObject(std::int32_t kind, host::ElementId object, const StoredSections& sections);

    // Profiles known to the document; "loaded" ones are those the profile lists offer.
    void LoadProfile(const Profile& profile);
    void UnloadProfile(const std::string& name);
    // Keeps the catalogue entry of a profile an element uses, loaded or not.
    void RememberProfile(const Profile& profile);
    std::vector<ProfileEntry> LoadedProfiles();
    std::optional<ProfileEntry> FindProfile(const std::string& name);

    void AddFamily(const FamilyEntry& family);
    void RemoveFamily(const std::string& name);
    std::vector<FamilyEntry> Families();

    // While a generation runs its element writes stay in memory, seen by every read, and go to the file in
    // one go when it is kept (inside the generation's transaction) or are forgotten when it is dropped.
    void BeginStaging();
    void KeepStaged();
    void DropStaged();
    bool IsStaging() const { return staging_ != nullptr; }

    // One operation of several writes, kept whole or not at all, staged or not.
    class Step {
    public:
        explicit Step(Document& document);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        void Commit();

    private:
        Document& document_;
        std::unique_ptr<sql::Transaction> transaction_;  // when nothing is staged
        std::size_t undoMark_ = 0;
        bool open_ = true;
    };

    // One whole command as one transaction: its generations, the values stored after them and its log entry
    // reach the file together on Commit; any other way out (a refusal, an exception, the process dying) leaves
    // the file as it was before the command.
    class CommandTransaction {
    public:
        explicit CommandTransaction(Document& document);
        ~CommandTransaction();
        CommandTransaction(const CommandTransaction&) = delete;
        CommandTransaction& operator=(const CommandTransaction&) = delete;
        void Commit();

    private:
        Document& document_;
        std::unique_ptr<sql::Transaction> transaction_;
        std::vector<CommandEntry> unwrittenBefore_;
        bool open_ = true;
    };

private:
    friend struct DocumentSql;
    sql::Connection& Db() { return *db_; }

    Document(std::unique_ptr<sql::Connection> db, std::filesystem::path path, UnitSystem units);
    static std::shared_ptr<Document> OpenForReading(const std::filesystem::path& file);
    static std::shared_ptr<Document> Initialise(std::unique_ptr<sql::Connection> db, std::filesystem::path path,
                                                UnitSystem units, std::shared_ptr<const Catalogs> catalogs);
    void WriteProfile(const Profile& profile, bool loaded, bool keepLoadedFlag);
    host::ElementId NewObjectId(const char* kind);
    void WriteCommandLog(bool withOpenCommands);  // the commands not yet in the file
    void WriteStaged();  // staged records to the file; they stay staged no longer
    ElementText* StagedRecord(host::ElementId id);
    ElementText* StageElement(host::ElementId id);  // staged from the file if need be; null if there is none
    std::optional<std::int64_t> SeqInFile(host::ElementId id);
    std::string MetaValue(const std::string& key);
    void SetMetaValue(const std::string& key, const std::string& value);

    std::unique_ptr<DocumentLock> lock_;  // declared first: released after the connection has closed the file
    std::unique_ptr<sql::Connection> db_;
    std::filesystem::path path_;
    UnitSystem units_;
    std::unique_ptr<ElementStaging> staging_;
    std::vector<CommandEntry> unwrittenCommands_;
    // A reader removes the empty -wal and -shm files its look left beside the document, when it is the last.
    struct ReaderTidy {
        bool hadWal = false, hadShm = false;
    };
    std::optional<ReaderTidy> readerTidy_;
    bool openCommandsInFile_ = true;  // until the file has been asked
    bool madeHere_ = false;            // by OpenOrCreate: removed again if still empty when it closes
};

} // namespace wb
