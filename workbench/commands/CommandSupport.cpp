// Opening a command's document and the process's Qt application.
#include "workbench/commands/CommandSupport.h"

#include "workbench/document/Document.h"

#include <QApplication>

#include <cstdlib>

namespace wb::commands {

namespace {
// The offscreen platform says so whenever a window is raised or activated; that is no news to a user.
QtMessageHandler g_standardMessages = nullptr;

void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
    if (g_standardMessages) g_standardMessages(type, context, message);
}
} // namespace

std::shared_ptr<Document> OpenDocument(const DocumentRef& ref) {
    if (ref.open) return ref.open;
    return Document::Open(ref.file);
}

std::shared_ptr<Document> OpenDocumentForReading(const DocumentRef& ref) {
    if (ref.open) return ref.open;
    return Document::Open(ref.file, Document::Access::Read);
}

void EnsureApplication(bool person) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!person && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!person) g_standardMessages = qInstallMessageHandler(QuietOffscreenMessages);
    static int argc = 1;
    static char name[] = "helko";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

} // namespace wb::commands
