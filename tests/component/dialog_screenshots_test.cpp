// Pictures of every page of both dialogs for the docs; scripts/screenshots.sh runs this under a virtual display.
#include "dialog_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace helko::test {
namespace {

void Save(QWidget* form, const QString& file) {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QPixmap shot = form->grab();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
}

// Run on demand only: --gtest_also_run_disabled_tests with HELKO_SCREENSHOT_DIR set.
TEST(DialogScreenshots, DISABLED_EveryPage) {
    const char* out = std::getenv("HELKO_SCREENSHOT_DIR");
    ASSERT_TRUE(out) << "HELKO_SCREENSHOT_DIR names the folder for the pictures";
    const QDir dir(QString::fromLocal8Bit(out));
    ASSERT_TRUE(dir.exists() || QDir().mkpath(dir.path()));
    TestHost host;
    OpenDialog dialog(host);
    Type("chkGenRailing", "1");
    const char* pages[] = {"general", "steps", "base-plate", "railing"};
    for (int page = 0; page < 4; ++page) {
        Ctl<QTabWidget>("MultiPage")->setCurrentIndex(page);
        Save(Helko(), dir.filePath(QStringLiteral("staircase-%1-%2.png").arg(page + 1).arg(pages[page])));
    }
    Ctl<QAbstractButton>("CommandButton3")->click();
    Save(Railing(), dir.filePath(QStringLiteral("railing-connection.png")));
}

} // namespace
} // namespace helko::test
