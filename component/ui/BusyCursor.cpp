// Busy pointer of a generation (component/model/BusyCursor.h) through Qt, only when a widget application runs
// (the command-line Update has none).
#include "component/model/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

namespace helko {

BusyCursor::BusyCursor() noexcept {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown_ = true;
    }
}

BusyCursor::~BusyCursor() {
    if (shown_) QApplication::restoreOverrideCursor();
}

} // namespace helko
