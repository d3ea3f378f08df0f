// The CAD application: its document's variables, command bracketing, redraws and the pre-selection.
#include "workbench/modelserver/HostApps.h"

#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/HostAppObjects.h"
#include "workbench/modelserver/HostSupport.h"

namespace wb {

namespace {

// Holds its own copy of one selection entry; each accessor calls Fault with its member name before
// returning the stored field.
class WbSelectedEntity : public host::SelectedEntity {
public:
    explicit WbSelectedEntity(SelectionEntry entry) : entry_(std::move(entry)) {}

    std::string KindName() override {
        Fault("SelectedEntity.KindName");
        return entry_.kindName;
    }

    host::ElementId ObjectId() override {
        Fault("SelectedEntity.ObjectId");
        return entry_.objectId;
    }

private:
    SelectionEntry entry_;
};

// The objects selected when the command asked; Clear empties the document's selection too.
class WbSelectionSet : public host::SelectionSet {
public:
    // The entries are a snapshot taken when the set is made, so later changes to the document's
    // pre-selection do not show here.
    WbSelectionSet(std::shared_ptr<Session> session, std::vector<SelectionEntry> entries)
        : session_(std::move(session)), entries_(std::move(entries)) {}

    std::int32_t Count() override {
        Fault("SelectionSet.Count");
        return static_cast<std::int32_t>(entries_.size());
    }

    std::shared_ptr<host::SelectedEntity> Item(std::int32_t index) override {
        Fault("SelectionSet.Item");
        // Indices are 1-based: with 3 entries, Item(1) returns entries_[0], while Item(0) or
        // Item(4) throws errSubscript; each call wraps a fresh copy of the entry.
        if (index < 1 || index > static_cast<std::int32_t>(entries_.size()))
            throw host::HostError(host::errSubscript, "Subscript out of range");
        return std::make_shared<WbSelectedEntity>(entries_[static_cast<std::size_t>(index - 1)]);
    }

    void Clear() override {
        Fault("SelectionSet.Clear");
        auto& doc = SessionDocument(session_);
        // The document is cleared first, so if DocumentCall throws, entries_ keeps its contents.
        DocumentCall([&] { doc.SetPreSelection(std::vector<SelectionEntry>{}); });
        entries_.clear();
    }

private:
    std::shared_ptr<Session> session_;
    std::vector<SelectionEntry> entries_;
};

} // namespace

host::Variant WbCadDocument::GetVariable(const std::string& name) {
    Fault("CadDocument.GetVariable");
    auto& doc = SessionDocument(session_);
    return DocumentCall([&] { return doc.GetVariable(name); });
}

void WbCadDocument::BeginCommand() {
    Fault("CadDocument.BeginCommand");
    auto& doc = SessionDocument(session_);
    DocumentCall([&] { doc.BeginCommand(); });
}

void WbCadDocument::EndCommand() {
    Fault("CadDocument.EndCommand");
    auto& doc = SessionDocument(session_);
    DocumentCall([&] { doc.EndCommand(); });
}

// The mode is ignored and the document is not touched; the only effect is one more in redraws.
void WbCadDocument::Redraw(std::int32_t /*mode*/) {
    Fault("CadDocument.Redraw");
    ++redraws;
}

std::shared_ptr<host::SelectionSet> WbCadDocument::PickFirstSelection() {
    Fault("CadDocument.PickFirstSelection");
    auto& doc = SessionDocument(session_);
    // The pre-selection is read once, here, and copied into the new set.
    return std::make_shared<WbSelectionSet>(session_, DocumentCall([&] { return doc.PreSelection(); }));
}

std::shared_ptr<host::CadDocument> WbCadApp::ActiveDocument() {
    Fault("CadApp.ActiveDocument");
    // Every call returns the same document object made with the application.
    return document;
}

std::shared_ptr<host::CadApp> MakeCadApp(std::shared_ptr<Session> session) {
    return std::make_shared<WbCadApp>(std::move(session));
}

} // namespace wb
