// The window's document: the session and host runner of the component, the undo log, and the command lifecycle.
#include "workbench/studio/StudioDocument.h"

#include "workbench/commands/HostRunner.h"
#include "workbench/commands/WholeGenerations.h"
#include "workbench/dialogs/ManagerDialogs.h"
#include "workbench/document/Document.h"
#include "workbench/document/UndoLog.h"
#include "workbench/interactive/DialogScript.h"
#include "workbench/interactive/InteractiveSide.h"
#include "workbench/modelserver/Session.h"
#include "workbench/png/PngExport.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace wb::studio {

StudioDocument::StudioDocument(QObject* parent) : QObject(parent) {
    // The dialog's Close button ends an advanced command without posting anything: watch the cookie for it.
    commandWatch_.setInterval(50);
    connect(&commandWatch_, &QTimer::timeout, this, [this] {
        if (!runner_ || !runner_->cookie || runner_->cookie->finished) CommandFinished();
    });
}

StudioDocument::~StudioDocument() { Close(); }

std::filesystem::path StudioDocument::Path() const { return document_ ? document_->Path() : std::filesystem::path(); }

UnitSystem StudioDocument::Units() const { return document_ ? document_->Units() : UnitSystem::Metric; }

commands::DocumentRef StudioDocument::Ref() const { return commands::DocumentRef{Path(), document_}; }

void StudioDocument::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (document_ && std::filesystem::equivalent(file, Path(), ec)) return;
    // Kept open for the whole session: helko can read the document meanwhile, but not change it behind the window.
    auto document = Document::Open(file, Document::Access::Keep);
    Close();
    Hold(std::move(document));
}

void StudioDocument::New(const std::filesystem::path& file, UnitSystem units) {
    if (std::filesystem::exists(file))
        throw std::runtime_error(file.string() + " already exists; a new document never overwrites a file");
    (void)Document::Create(file, units);  // made and closed, then held like any other document
    Close();
    Hold(Document::Open(file, Document::Access::Keep));
}

void StudioDocument::SaveAs(const std::filesystem::path& file) {
    if (!document_) return;
    if (commandOpen_) throw std::runtime_error("finish the open command first");
    const auto old = Path();
    std::error_code ec;
    if (std::filesystem::equivalent(file, old, ec)) return;
    // Closing writes everything into the one file, which is then the whole document.
    Close();
    try {
        std::filesystem::copy_file(old, file, std::filesystem::copy_options::overwrite_existing);
        Open(file);
    } catch (...) {
        Open(old);
        throw;
    }
}

void StudioDocument::Hold(std::shared_ptr<Document> document) {
    document_ = std::move(document);
    StartSession();
    undo_ = std::make_unique<UndoLog>(*document_);
    emit documentChanged();
    emit modelChanged();
    emit undoStateChanged();
}

DialogSide& StudioDocument::Dialogs() {
    if (!dialogs_) dialogs_ = MakeInteractiveSide();
    return *dialogs_;
}

void StudioDocument::StartSession() {
    // The session reads the catalogues and step databases as they are on disk now; a malformed one throws and the
    // session running before stays.
    auto session = HostRunner::MakeSession(document_);
    // As on the command line: a generation the model server refused a call of is not kept.
    commands::KeepOnlyWholeGenerations(*session);
    QPointer<StudioDocument> self(this);
    session->output = [self](const std::string& text) {
        if (self && !text.empty()) emit self->message(QString::fromStdString(text));
    };
    // OK and Apply run from the event loop; the view follows as soon as the generation is in the document.
    auto queue = [dialogs = &Dialogs()](std::function<void()> work) { dialogs->Post(std::move(work)); };
    session->post = [self, queue](std::function<void()> work) {
        queue([self, work = std::move(work)] {
            work();
            if (!self) return;
            emit self->modelChanged();
            if (self->runner_ && self->runner_->cookie && self->runner_->cookie->finished) self->CommandFinished();
        });
    };
    InstallManagerDialogs(session);
    runner_.reset();
    session_ = std::move(session);
    runner_ = std::make_unique<HostRunner>(session_, Dialogs());
}

std::shared_ptr<const Catalogs> StudioDocument::Reload() {
    if (commandOpen_) throw std::runtime_error("finish the open command first");
    if (!document_) return Catalogs::Load(Catalogs::DefaultDataDir());
    StartSession();
    emit modelChanged();
    return session_->catalogs;
}

void StudioDocument::Close() {
    if (!document_) return;
    EndCommand();
    if (commandOpen_) CommandFinished();
    commandWatch_.stop();
    undo_.reset();
    runner_.reset();
    if (session_) session_->document.reset();
    session_.reset();
    document_.reset();
    emit documentChanged();
    emit modelChanged();
    emit undoStateChanged();
}

bool StudioDocument::CommandOpen() const { return commandOpen_; }

std::int64_t StudioDocument::GenerationsFinished() const { return session_ ? session_->generationsFinished : 0; }

commands::Feedback StudioDocument::Feedback() {
    commands::Feedback f;
    QPointer<StudioDocument> self(this);
    f.message = [self](const commands::Message& m) {
        if (self) emit self->message(QString::fromStdString(m.text));
    };
    f.progress = [self](std::size_t done, std::size_t total, const std::string& what) {
        if (self) emit self->progress(static_cast<int>(done), static_cast<int>(total), QString::fromStdString(what));
    };
    return f;
}

void StudioDocument::StartRecording() {
    try {
        undo_->Begin();
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
}

void StudioDocument::FinishRecording(const std::string& label) {
    if (!undo_) return;
    try {
        undo_->End(label);
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
    emit undoStateChanged();
}

bool StudioDocument::StartCreate(const commands::PointSource& points) {
    if (!document_ || commandOpen_) return false;
    session_->pointSource = points;
    commandLabel_ = "Spiral staircase";
    StartRecording();
    try {
        runner_->RunAdvanced("StrHelko4.StrHelkoCreate");
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
    if (session_) session_->pointSource = nullptr;
    WatchCommand();
    return commandOpen_;
}

bool StudioDocument::StartModify(host::ElementId staircase) {
    if (!document_ || commandOpen_) return false;
    try {
        document_->SetPreSelection(std::vector<host::ElementId>{staircase});
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
        return false;
    }
    commandLabel_ = "Modify";
    StartRecording();
    try {
        runner_->RunAdvanced("StrHelko4.StrHelkoModify");
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
    WatchCommand();
    return commandOpen_;
}

void StudioDocument::WatchCommand() {
    if (runner_ && runner_->cookie && !runner_->cookie->finished) {
        commandOpen_ = true;
        commandWatch_.start();
        return;
    }
    commandOpen_ = true;
    CommandFinished();
}

void StudioDocument::CommandFinished() {
    if (!commandOpen_) return;
    commandOpen_ = false;
    commandWatch_.stop();
    if (document_) {
        try {
            document_->CloseOpenCommand();
        } catch (const std::exception& e) {
            emit message(QString::fromStdString(e.what()));
        }
    }
    FinishRecording(commandLabel_);
    emit modelChanged();
    emit commandEnded();
}

void StudioDocument::EndCommand() {
    if (!commandOpen_) return;
    if (QWidget* form = DialogScript::FindForm("FrmHelko")) {
        if (auto* close = form->findChild<QAbstractButton*>("btnClose"))
            close->click();
        else
            form->close();
    }
    if (runner_ && runner_->cookie && runner_->cookie->finished) CommandFinished();
}

commands::UpdateResult StudioDocument::Update(std::optional<host::ElementId> staircase) {
    if (!document_ || commandOpen_) return {};
    StartRecording();
    auto result = commands::Update(commands::UpdateOptions{Ref(), staircase, std::nullopt}, Dialogs(), Feedback());
    FinishRecording("Update");
    emit modelChanged();
    return result;
}

commands::Result StudioDocument::Delete(host::ElementId staircase) {
    if (!document_ || commandOpen_) return {};
    StartRecording();
    auto result = commands::Delete(commands::DeleteOptions{Ref(), staircase}, Feedback());
    FinishRecording("Delete");
    emit modelChanged();
    return result;
}

commands::Result StudioDocument::SetUserAxes(const host::Vector& x, const host::Vector& y) {
    if (!document_ || commandOpen_) return {};
    StartRecording();
    auto result = commands::SetUserAxes(commands::UserAxesOptions{Ref(), x, y}, Feedback());
    FinishRecording("User axes");
    emit modelChanged();
    return result;
}

commands::ExportResult StudioDocument::Export(const std::string& format, const std::filesystem::path& out,
                                              std::optional<host::ElementId> staircase,
                                              geometry::SolidCache* solids) {
    if (!document_) return {};
    return commands::Export(commands::ExportOptions{Ref(), format, out, staircase, solids, &png::ProgramFormats()},
                            Feedback());
}

bool StudioDocument::CanUndo() const { return undo_ && !commandOpen_ && undo_->CanUndo(); }
bool StudioDocument::CanRedo() const { return undo_ && !commandOpen_ && undo_->CanRedo(); }

void StudioDocument::Undo() {
    if (!CanUndo()) return;
    try {
        undo_->Undo();
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
    emit modelChanged();
    emit undoStateChanged();
}

void StudioDocument::Redo() {
    if (!CanRedo()) return;
    try {
        undo_->Redo();
    } catch (const std::exception& e) {
        emit message(QString::fromStdString(e.what()));
    }
    emit modelChanged();
    emit undoStateChanged();
}

} // namespace wb::studio
