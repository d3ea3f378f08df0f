// Busy pointer through Qt, only when a widget application runs (the command-line Update has none).
#include "component/model/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace helko {

BusyCursor::BusyCursor() noexcept {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown_ = true;
    }
}

BusyCursor::~BusyCursor() {
    if (shown_) QApplication::restoreOverrideCursor();
}

} // namespace helko
