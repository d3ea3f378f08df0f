// The open document as the window sees it: the host session that runs the component, the undo log, and the
// commands a person starts from the window. No widgets and no SQL here; the view and panels follow its signals.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/commands/Commands.h"
#include "workbench/document/DocumentTypes.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace wb {
class DialogSide;
class Document;
class HostRunner;
class UndoLog;
struct Session;
}

namespace wb::studio {

class StudioDocument : public QObject {
    Q_OBJECT
public:
    explicit StudioDocument(QObject* parent = nullptr);
    ~StudioDocument() override;

    // Each throws with the one line helko gives when the file cannot be used; the document held before stays.
    void Open(const std::filesystem::path& file);
    void New(const std::filesystem::path& file, UnitSystem units);
    // Ends an open command and lets the file go.
    void Close();
    // The file written under a new name, then held under that name.
    void SaveAs(const std::filesystem::path& file);

    bool IsOpen() const { return document_ != nullptr; }
    const std::shared_ptr<Document>& document() const { return document_; }
    std::filesystem::path Path() const;
    UnitSystem Units() const;
    commands::DocumentRef Ref() const;

    // The component's commands. Create and Modify run under the advanced protocol: they return with the
    // modeless dialog open (true) or when the command already ended (false).
    bool StartCreate(const commands::PointSource& points);
    bool StartModify(host::ElementId staircase);
    bool CommandOpen() const;
    // Closes the command's dialogs; the command ends as when the person closes them.
    void EndCommand();

    commands::UpdateResult Update(std::optional<host::ElementId> staircase);
    commands::Result Delete(host::ElementId staircase);
    commands::Result SetUserAxes(const host::Vector& x, const host::Vector& y);
    // `solids`: what the window's view has built of this document, so the export builds only what is new.
    commands::ExportResult Export(const std::string& format, const std::filesystem::path& out,
                                  std::optional<host::ElementId> staircase, geometry::SolidCache* solids = nullptr);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    // The catalogues and step databases read again from disk for the commands that follow; the document, its undo
    // log and the file stay as they are. Throws when a command is open or a catalogue cannot be read (the ones read
    // before stay). Answers the catalogues now in use.
    std::shared_ptr<const Catalogs> Reload();

    // Generations finished in this session (each OK or Apply that generated).
    std::int64_t GenerationsFinished() const;

signals:
    void documentChanged();  // another file, or none
    void modelChanged();     // the elements or staircases changed
    void commandEnded();
    void message(const QString& text);
    // A long command's progress: item `done` of `total` of `what` is about to start; done == total ends it.
    void progress(int done, int total, const QString& what);
    void undoStateChanged();

private:
    void Hold(std::shared_ptr<Document> document);
    void StartSession();
    void StartRecording();
    void FinishRecording(const std::string& label);
    void WatchCommand();
    void CommandFinished();
    commands::Feedback Feedback();
    DialogSide& Dialogs();

    std::shared_ptr<DialogSide> dialogs_;  // what the component's commands run with: the window's event loop
    std::shared_ptr<Document> document_;
    std::shared_ptr<Session> session_;
    std::unique_ptr<HostRunner> runner_;
    std::unique_ptr<UndoLog> undo_;
    std::string commandLabel_;
    QTimer commandWatch_;
    bool commandOpen_ = false;
};

} // namespace wb::studio
