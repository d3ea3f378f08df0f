// The hide-for-picking mode: an always-on-top prompt and an application-wide Escape watch.
#include "workbench/common/PickingPrompt.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace wb {

namespace {
QPointer<PickingPrompt> g_active;

// QDialog::setVisible(false) ends a running exec(); the base class hides the window and leaves the loop alone.
void SetShown(QWidget* w, bool shown) { w->QWidget::setVisible(shown); }
} // namespace

PickingPrompt* PickingPrompt::Active() { return g_active.data(); }

PickingPrompt::PickingPrompt(QWidget* form, const QString& prompt) : form_(form) {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window_->setObjectName("PickingPrompt");
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* layout = new QHBoxLayout(window_.get());
    auto* label = new QLabel(prompt, window_.get());
    label->setObjectName("labPrompt");
    layout->addWidget(label);
    window_->move(form->pos());
}

PickingPrompt::~PickingPrompt() { qApp->removeEventFilter(this); }

void PickingPrompt::Start(QWidget* form, const QString& prompt, bool waitHere) {
    if (!form) return;
    // A second Hide while hidden has nothing more to do.
    if (g_active && g_active->form_ == form) return;
    if (g_active) g_active->Finish();

    auto* p = new PickingPrompt(form, prompt);
    g_active = p;
    form->setProperty(kHiddenProperty, true);
    SetShown(form, false);
    p->window_->show();
    p->window_->raise();
    qApp->installEventFilter(p);
    // The form may go away meanwhile (the command ends); then there is nothing to bring back.
    connect(form, &QObject::destroyed, p, &PickingPrompt::Finish);

    if (!waitHere) return;
    QEventLoop loop;
    p->loop_ = &loop;
    QPointer<PickingPrompt> guard(p);
    loop.exec();
    if (guard) guard->loop_ = nullptr;
}

void PickingPrompt::Finish() {
    if (finished_) return;
    finished_ = true;
    qApp->removeEventFilter(this);
    window_.reset();
    if (form_) {
        form_->setProperty(kHiddenProperty, QVariant());
        SetShown(form_, true);
        form_->raise();
        form_->activateWindow();
    }
    if (loop_) loop_->quit();
    if (g_active == this) g_active = nullptr;
    deleteLater();
}

bool PickingPrompt::eventFilter(QObject* watched, QEvent* event) {
    if (!finished_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Finish();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wb
