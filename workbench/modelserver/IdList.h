// The id list of one generation: the elements recorded for a macro object, and the generation's transaction
// and passes. The model server asks it which old id a new element takes over.
#pragma once

#include "component/host/ModelServer.h"
#include "workbench/modelserver/Session.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace wb {

namespace sql {
class Transaction;
}

// A generation runs from ModelServer.UseIdList (or the first BeginPass) to Finish, as one transaction:
// a process that dies in between leaves the previous staircase as it was, and a list released without
// Finish rolls the generation back.
//
// Ids stay stable across a regeneration: when a pass begins, the elements that belong to the macro object
// (recorded, or owned welds, holes, fits and bolts) become the pass's old elements, in creation order; the
// k-th element created in the pass takes over the k-th old id. Old elements not taken over are deleted when
// the pass ends (NextPass or Finish).
class WbIdList : public host::IdList {
public:
    explicit WbIdList(std::shared_ptr<Session> session);
    ~WbIdList() override;

    std::int32_t Load(host::ElementId macroObject, std::int32_t kind) override;
    host::ElementId Item(std::int32_t index) override;
    void BeginPass(host::ElementId macroObject) override;
    void NextPass() override;
    void Finish() override;

    // Model-server side.
    void StartGeneration();
    bool InPass() const { return inPass_; }
    host::ElementId PassMacro() const { return passMacro_; }
    std::optional<host::ElementId> NextReusableId() const;
    void ConsumeReusableId();
    std::int32_t PassesBegun() const { return passes_; }
    // Counts the model server's answers, so passes end even when a pass could not begin.
    bool AskAnotherPass(std::int32_t wanted) { return ++passesAsked_ < wanted; }
    bool Finished() const { return finished_; }

private:
    void EndPass();

    std::shared_ptr<Session> session_;
    std::shared_ptr<Document> document_;  // kept while the transaction is open
    std::unique_ptr<sql::Transaction> transaction_;
    std::vector<host::ElementId> loaded_;
    std::deque<host::ElementId> old_;
    host::ElementId passMacro_ = 0;
    bool inPass_ = false;
    bool finished_ = false;
    std::int32_t passes_ = 0;
    std::int32_t passesAsked_ = 0;
};

} // namespace wb
