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

ElementRecord* Document::StagedRecord(host::ElementId id) {
    if (!staging_) return nullptr;
    const auto it = staging_->records.find(id);
    return it == staging_->records.end() ? nullptr : &it->second;
}

// One statement per element, like any bulk insert: the row of a reused id is replaced as a whole.
void Document::WriteStaged() {
    if (!staging_ || staging_->records.empty()) return;
    auto st = db_->Prepare(
        "INSERT OR REPLACE INTO elements(id, seq, macro, recorded, op, target, args, changes)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& [id, e] : staging_->records) {
        st.Bind(1, id).Bind(2, e.seq);
        if (e.macro != 0) st.Bind(3, e.macro); else st.BindNull(3);
        st.Bind(4, e.recorded);
        st.Bind(5, e.op);
        if (e.target != 0) st.Bind(6, e.target); else st.BindNull(6);
        st.Bind(7, e.args.dump()).Bind(8, e.changes.dump()).Run();
        st.Reset();
    }
    // Written rows answer for themselves from now on; undo of an open step has nothing left to restore.
    staging_->records.clear();
    staging_->undo.clear();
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

} // namespace wb
