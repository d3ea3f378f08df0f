// Undo and redo of whole commands: what a command changed in the document, kept as an SQLite changeset, is
// applied inverted to undo it and as it stands to redo it, so rows come back as they were, ids included.
#pragma once

#include <string>
#include <vector>

struct sqlite3_session;

namespace wb {

class Document;

class UndoLog {
public:
    // The document must outlive the log.
    explicit UndoLog(Document& document);
    ~UndoLog();
    UndoLog(const UndoLog&) = delete;
    UndoLog& operator=(const UndoLog&) = delete;

    // Records the document's changes from here on; a recording already running goes on.
    void Begin();
    // The changes since Begin become one step named `label`; false (and no step) when nothing changed.
    // A new step drops what could be redone.
    bool End(const std::string& label);
    // Stops recording and keeps nothing.
    void Discard();
    bool Recording() const { return session_ != nullptr; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::string UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
    std::string RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }
    // Each throws DocumentError and leaves the document as it was when the changes cannot be applied whole.
    void Undo();
    void Redo();

private:
    struct Step {
        std::string label;
        std::vector<unsigned char> changes;  // the command's changeset
    };
    void Apply(const std::vector<unsigned char>& changes);

    Document& document_;
    sqlite3_session* session_ = nullptr;
    std::vector<Step> undo_, redo_;
};

} // namespace wb
