// Message boxes of the command entry (component/command/MsgBox.h), shown with Qt when an application runs.
#include "component/command/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <iostream>

namespace helko {

void MsgBox(const std::string& text, MsgBoxStyle style) noexcept {
    try {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) {
            std::cerr << kDefaultCaption << ": " << text << '\n';
            return;
        }
        QMessageBox box(style == MsgBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromUtf8(kDefaultCaption), QString::fromStdString(text), QMessageBox::Ok);
        box.exec();
    } catch (...) {
    }
}

} // namespace helko
