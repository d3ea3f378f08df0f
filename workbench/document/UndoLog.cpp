// Changesets of the SQLite session extension: recorded per command, inverted for undo, applied whole or not at all.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>
#include "workbench/document/DocumentSql.h"

#include "workbench/document/UndoLog.h"

#include "workbench/document/Document.h"
#include "workbench/document/DocumentError.h"
#include "workbench/document/Sqlite.h"

#include <cstring>

namespace wb {

namespace {

// The command log and the pre-selection describe what happened and what is picked, not the model: undo leaves
// them alone.
int ModelTablesOnly(void*, const char* table) {
    return std::strcmp(table, "commands") != 0 && std::strcmp(table, "selection") != 0 &&
           std::strcmp(table, "sqlite_sequence") != 0;
}

// The document changed only by the commands recorded here, so a row already gone or already there is the
// command's own cascade at work; anything else stops the whole step.
int OnConflict(void*, int conflict, sqlite3_changeset_iter*) {
    switch (conflict) {
    case SQLITE_CHANGESET_NOTFOUND: return SQLITE_CHANGESET_OMIT;
    case SQLITE_CHANGESET_DATA:
    case SQLITE_CHANGESET_CONFLICT: return SQLITE_CHANGESET_REPLACE;
    default: return SQLITE_CHANGESET_ABORT;
    }
}

} // namespace

UndoLog::UndoLog(Document& document) : document_(document) {}

UndoLog::~UndoLog() { Discard(); }

void UndoLog::Begin() {
    if (session_) return;
    sqlite3* db = DocumentSql::Of(document_).Handle();
    if (sqlite3session_create(db, "main", &session_) != SQLITE_OK) {
        session_ = nullptr;
        throw DocumentError(std::string("cannot record changes for undo: ") + sqlite3_errmsg(db));
    }
    sqlite3session_table_filter(session_, &ModelTablesOnly, nullptr);
    if (sqlite3session_attach(session_, nullptr) != SQLITE_OK) {
        Discard();
        throw DocumentError(std::string("cannot record changes for undo: ") + sqlite3_errmsg(db));
    }
}

bool UndoLog::End(const std::string& label) {
    if (!session_) return false;
    int size = 0;
    void* data = nullptr;
    const int rc = sqlite3session_changeset(session_, &size, &data);
    Discard();
    if (rc != SQLITE_OK) {
        sqlite3_free(data);
        throw DocumentError("cannot record changes for undo");
    }
    if (size == 0) {
        sqlite3_free(data);
        return false;
    }
    Step step{label, std::vector<unsigned char>(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size)};
    sqlite3_free(data);
    undo_.push_back(std::move(step));
    redo_.clear();
    return true;
}

void UndoLog::Discard() {
    if (session_) sqlite3session_delete(session_);
    session_ = nullptr;
}

void UndoLog::Apply(const std::vector<unsigned char>& changes) {
    sqlite3* db = DocumentSql::Of(document_).Handle();
    const int rc = sqlite3changeset_apply(db, static_cast<int>(changes.size()), const_cast<unsigned char*>(changes.data()),
                                          nullptr, &OnConflict, nullptr);
    if (rc != SQLITE_OK) throw DocumentError(std::string("the document could not be restored: ") + sqlite3_errmsg(db));
}

void UndoLog::Undo() {
    if (undo_.empty() || session_) return;
    int size = 0;
    void* inverted = nullptr;
    auto& step = undo_.back();
    if (sqlite3changeset_invert(static_cast<int>(step.changes.size()), step.changes.data(), &size, &inverted) != SQLITE_OK)
        throw DocumentError("the step cannot be undone");
    std::vector<unsigned char> inverse(static_cast<unsigned char*>(inverted), static_cast<unsigned char*>(inverted) + size);
    sqlite3_free(inverted);
    Apply(inverse);
    redo_.push_back(std::move(step));
    undo_.pop_back();
}

void UndoLog::Redo() {
    if (redo_.empty() || session_) return;
    Apply(redo_.back().changes);
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
}

} // namespace wb
