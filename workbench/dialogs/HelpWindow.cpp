// The help window: one non-modal browser, reused, showing data/help/<topic>.html.
#include "workbench/dialogs/HelpWindow.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/faults/FaultPlan.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace wb {

namespace {

// A single instance is kept in g_help and reused across calls.
class HelpWindow : public QDialog {
public:
    HelpWindow() : browser_(new QTextBrowser(this)) {
        setObjectName("HelpWindow");
        // Closing destroys the window; the QPointer g_help then reads null, and the next topic
        // makes a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);
        resize(560, 520);
        browser_->setObjectName("helpBrowser");
        browser_->setOpenExternalLinks(false);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser_);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        // The title follows the page's own HTML title, or "Help" when it has none.
        connect(browser_, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(browser_->documentTitle().isEmpty() ? tr("Help") : browser_->documentTitle()); });
    }
    void Open(const std::filesystem::path& page) {
        // Relative links and images in a page resolve against the page's folder.
        browser_->setSearchPaths({QString::fromStdString(page.parent_path().string())});
        browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    }

private:
    QTextBrowser* browser_;
};

QPointer<HelpWindow> g_help;

} // namespace

void ShowHelpTopic(std::shared_ptr<Session> session, host::WindowHandle owner, std::int32_t topic) {
    Fault("Help.ShowTopic");
    // Topic 112, for example, is <data dir>/help/112.html.
    const auto page = Catalogs::DefaultDataDir() / "help" / (std::to_string(topic) + ".html");
    std::error_code ec;
    // A missing page is reported through the session's output hook when there is one, and no
    // window opens.
    if (!std::filesystem::is_regular_file(page, ec)) {
        if (session && session->output) session->output("Help topic " + std::to_string(topic) + " is not available.");
        return;
    }
    if (!g_help) g_help = new HelpWindow;
    g_help->Open(page);
    // Beside the dialog that asked, the first time.
    if (!g_help->isVisible() && owner)
        if (QWidget* w = QWidget::find(static_cast<WId>(owner))) g_help->move(w->window()->geometry().topRight());
    // Together these bring an already open window to the front with the new page.
    g_help->show();
    g_help->raise();
    g_help->activateWindow();
}

} // namespace wb
