// Staging of a generation's element writes, and steps that keep a multi-write operation whole.
#include "workbench/document/Document.h"

#include "workbench/document/ElementStaging.h"
#include "workbench/document/Sqlite.h"

namespace wb {

void Document::BeginStaging() {
    if (staging_) return;
    auto staging = std::make_unique<ElementStaging>();
    auto st = db_->Prepare("SELECT coalesce(max(seq), 0) FROM elements");
    if (st.Step()) staging->lastSeq = st.Int(0);
    staging_ = std::move(staging);
}

void Document::KeepStaged() {
    if (!staging_) return;
    WriteStaged();
    WriteCommandLog(false);
    staging_.reset();
}

void Document::DropStaged() { staging_.reset(); }

ElementText* Document::StagedRecord(host::ElementId id) {
    if (!staging_) return nullptr;
    const auto it = staging_->records.find(id);
    return it == staging_->records.end() ? nullptr : &it->second;
}

// One statement per element. A row regenerated in its old place, in the same recorded position, changes
// only its record (the indexes stay as they are); any other row is written whole.
void Document::WriteStaged() {
    if (!staging_) return;
    auto& staging = *staging_;
    if (!staging.records.empty()) {
        auto rewrite = db_->Prepare(
            "UPDATE elements SET op = ?, args = ?, changes = ?"
            " WHERE id = ? AND seq = ? AND macro IS ? AND recorded IS ? AND target IS ?");
        auto write = db_->Prepare(
            "INSERT INTO elements(id, seq, macro, recorded, op, target, args, changes) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT(id) DO UPDATE SET seq = excluded.seq, macro = excluded.macro, recorded = excluded.recorded,"
            " op = excluded.op, target = excluded.target, args = excluded.args, changes = excluded.changes");
        // Absent owners and targets are NULL in the file.
        const auto bindId = [](sql::Statement& st, int index, host::ElementId id) {
            if (id != 0) st.Bind(index, id); else st.BindNull(index);
        };
        for (const auto& [id, e] : staging.records) {
            rewrite.Bind(1, e.op).Bind(2, e.args).Bind(3, e.changes).Bind(4, id).Bind(5, e.seq);
            bindId(rewrite, 6, e.macro);
            rewrite.Bind(7, e.recorded);
            bindId(rewrite, 8, e.target);
            rewrite.Run();
            rewrite.Reset();
            if (db_->Changes() > 0) continue;
            write.Bind(1, id).Bind(2, e.seq);
            bindId(write, 3, e.macro);
            write.Bind(4, e.recorded).Bind(5, e.op);
            bindId(write, 6, e.target);
            write.Bind(7, e.args).Bind(8, e.changes).Run();
            write.Reset();
        }
    }
    // Rows of a macro object whose recording started anew and that no staged record replaced.
    for (const auto macro : staging.forgottenMacros) {
        std::vector<host::ElementId> stale;
        {
            auto st = db_->Prepare("SELECT id FROM elements WHERE macro = ? AND recorded IS NOT NULL");
            st.Bind(1, macro);
            while (st.Step())
                if (!staging.records.count(static_cast<host::ElementId>(st.Int(0))))
                    stale.push_back(static_cast<host::ElementId>(st.Int(0)));
        }
        auto forget = db_->Prepare("UPDATE elements SET recorded = NULL WHERE id = ?");
        for (const auto id : stale) {
            forget.Bind(1, id).Run();
            forget.Reset();
        }
    }
    // Written rows answer for themselves from now on; undo of an open step has nothing left to restore.
    staging.forgottenMacros.clear();
    staging.records.clear();
    staging.created.clear();
    staging.undo.clear();
}

Document::Step::Step(Document& document) : document_(document) {
    if (auto* staging = document_.staging_.get()) {
        ++staging->stepDepth;
        undoMark_ = staging->undo.size();
    } else {
        transaction_ = std::make_unique<sql::Transaction>(document_.Db());
    }
}

Document::Step::~Step() {
    if (!open_) return;
    if (transaction_) {
        transaction_.reset();  // rolls back
        return;
    }
    if (auto* staging = document_.staging_.get()) {
        while (staging->undo.size() > undoMark_) {
            auto restore = std::move(staging->undo.back());
            staging->undo.pop_back();
            restore();
        }
        if (--staging->stepDepth == 0) staging->undo.clear();
    }
}

void Document::Step::Commit() {
    if (!open_) return;
    open_ = false;
    if (transaction_) {
        transaction_->Commit();
        return;
    }
    if (auto* staging = document_.staging_.get())
        if (--staging->stepDepth == 0) staging->undo.clear();
}

Document::CommandTransaction::CommandTransaction(Document& document)
    : document_(document),
      transaction_(std::make_unique<sql::Transaction>(document.Db())),
      unwrittenBefore_(document.unwrittenCommands_) {}

Document::CommandTransaction::~CommandTransaction() {
    if (!open_) return;
    try {
        document_.DropStaged();
        transaction_.reset();  // rolls back
    } catch (...) {
    }
    // The command's log entry goes with its writes; entries written inside wait in memory again.
    document_.unwrittenCommands_ = std::move(unwrittenBefore_);
    document_.openCommandsInFile_ = true;
}

void Document::CommandTransaction::Commit() {
    if (!open_) return;
    document_.WriteCommandLog(false);
    transaction_->Commit();
    open_ = false;
}

} // namespace wb
