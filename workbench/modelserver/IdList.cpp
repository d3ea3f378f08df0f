// Id list: recorded elements, passes and the generation transaction.
#include "workbench/modelserver/IdList.h"
#include "workbench/document/DocumentSql.h"

#include "workbench/faults/FaultPlan.h"
#include "workbench/document/Sqlite.h"
#include "workbench/modelserver/HostSupport.h"

namespace wb {

WbIdList::WbIdList(std::shared_ptr<Session> session) : session_(std::move(session)) {
    // A generation starts with a new id list: what was refused before it is not its concern.
    if (session_) session_->refusedCalls.clear();
}

WbIdList::~WbIdList() {
    // An unfinished generation is undone: its staged elements are forgotten, its transaction rolled back.
    if (document_) document_->DropStaged();
    transaction_.reset();
}

std::int32_t WbIdList::Load(host::ElementId macroObject, std::int32_t /*kind*/) {
    Fault("IdList.Load");
    auto& doc = SessionDocument(session_);
    if (!DocumentCall([&] { return doc.IsMacro(macroObject); }))
        ThrowNotFound("IdList.Load: unknown macro object " + std::to_string(macroObject));
    loaded_ = DocumentCall([&] { return doc.RecordedElements(macroObject); });
    return static_cast<std::int32_t>(loaded_.size());
}

host::ElementId WbIdList::Item(std::int32_t index) {
    Fault("IdList.Item");
    if (index < 1 || index > static_cast<std::int32_t>(loaded_.size()))
        throw host::HostError(host::errSubscript, "Subscript out of range");
    return loaded_[static_cast<std::size_t>(index - 1)];
}

void WbIdList::StartGeneration() {
    if (transaction_ || finished_) return;
    document_ = session_ ? session_->document : nullptr;
    if (!document_) throw host::HostError(host::errHostFailure, "no document is open");
    transaction_ = DocumentCall([&] { return std::make_unique<sql::Transaction>(DocumentSql::Of(*document_)); });
    DocumentCall([&] { document_->BeginStaging(); });
}

void WbIdList::BeginPass(host::ElementId macroObject) {
    Fault("IdList.BeginPass");
    if (finished_) throw host::HostError(host::errHostFailure, "IdList.BeginPass: the generation is finished");
    auto& doc = SessionDocument(session_);
    if (!DocumentCall([&] { return doc.IsMacro(macroObject); }))
        ThrowNotFound("IdList.BeginPass: unknown macro object " + std::to_string(macroObject));
    StartGeneration();
    if (inPass_) EndPass();
    DocumentCall([&] {
        old_.clear();
        for (const auto id : doc.ElementIds(macroObject)) old_.push_back(id);
        doc.ForgetRecording(macroObject);
    });
    passMacro_ = macroObject;
    inPass_ = true;
    ++passes_;
}

void WbIdList::EndPass() {
    auto& doc = *document_;
    DocumentCall([&] {
        for (const auto id : old_) doc.DeleteElement(id);
    });
    old_.clear();
    inPass_ = false;
}

void WbIdList::NextPass() {
    Fault("IdList.NextPass");
    if (inPass_) EndPass();
}

void WbIdList::Finish() {
    Fault("IdList.Finish");
    if (finished_) return;
    if (inPass_) EndPass();
    // Without a pass that began on a known macro object nothing of this generation belongs anywhere: drop it.
    bool generated = transaction_ != nullptr && passes_ > 0;
    // A generation that lost elements to refused calls is dropped whole where the host keeps only whole ones.
    if (generated && session_ && !session_->keepIncompleteGenerations && !session_->refusedCalls.empty()) {
        generated = false;
        session_->droppedGenerationCalls = session_->refusedCalls;
        ++session_->generationsDropped;
    }
    if (generated) {
        DocumentCall([&] {
            document_->KeepStaged();
            transaction_->Commit();
        });
    }
    if (document_) document_->DropStaged();
    transaction_.reset();
    document_.reset();
    finished_ = true;
    if (generated && session_) ++session_->generationsFinished;
}

std::optional<host::ElementId> WbIdList::NextReusableId() const {
    if (!inPass_ || old_.empty()) return std::nullopt;
    return old_.front();
}

void WbIdList::ConsumeReusableId() {
    if (!old_.empty()) old_.pop_front();
}

} // namespace wb
