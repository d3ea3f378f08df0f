// ImageMagick and xdotool run as child processes, waited for on the calling thread.
#include "XScreen.h"

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace studio_test {

std::optional<QString> RunTool(const QString& program, const QStringList& args, int milliseconds) {
    QProcess process;
    process.start(program, args);
    // Waits 10 s for the start, then the given time for the end. On a timeout the process is
    // killed and reaped for up to 5 s.
    if (!process.waitForStarted(10000)) return std::nullopt;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    // A crash or a nonzero exit also gives empty; on success stdout is decoded as local 8-bit
    // text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QImage CaptureScreen() {
    QTemporaryDir dir;
    const QString file = dir.filePath("screen.png");
    // Gives a null image when import fails. The file is read before the temporary directory is
    // removed at scope exit.
    if (!RunTool("import", {"-window", "root", file})) return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool ClickAt(const QPoint& global) {
    // Moved first and clicked apart, so the window sees the pointer arrive as a person's hand brings it.
    if (!RunTool("xdotool", {"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())}))
        return false;
    // A 50 ms pause separates the move from the click.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return RunTool("xdotool", {"click", "1"}).has_value();
}

std::optional<QRect> WaitForWindow(const QString& name, int milliseconds) {
    // --sync waits until some window matches; when several match, only the first id line is used.
    const auto found = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name}, milliseconds);
    if (!found || found->trimmed().isEmpty()) return std::nullopt;
    const QString id = found->trimmed().section('\n', 0, 0);
    const auto shell = RunTool("xdotool", {"getwindowgeometry", "--shell", id});
    if (!shell) return std::nullopt;
    QRect r;
    // The --shell output is KEY=VALUE lines; other keys are ignored, and a missing key leaves that
    // part of the rectangle at its default.
    for (const QString& line : shell->split('\n')) {
        const QString key = line.section('=', 0, 0), value = line.section('=', 1);
        // moveLeft and moveTop keep the size, and setWidth and setHeight keep the corner, so the
        // keys may come in any order.
        if (key == "X") r.moveLeft(value.toInt());
        if (key == "Y") r.moveTop(value.toInt());
        if (key == "WIDTH") r.setWidth(value.toInt());
        if (key == "HEIGHT") r.setHeight(value.toInt());
    }
    return r;
}

double BlackShare(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    // An area entirely off the image counts as all black, so a check for a low share fails there.
    if (r.isEmpty()) return 1.0;
    long black = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Nearly black means every channel below 24 of 255.
            black += qRed(c) < 24 && qGreen(c) < 24 && qBlue(c) < 24;
        }
    return double(black) / (double(r.width()) * r.height());
}

double SameShare(const QImage& a, const QImage& b, const QRect& area) {
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    // An area outside either image counts as nothing the same.
    if (r.isEmpty()) return 0.0;
    long same = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel is the same when each channel differs by 8 levels or less.
            same += std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
                    std::abs(qBlue(p) - qBlue(q)) <= 8;
        }
    return double(same) / (double(r.width()) * r.height());
}

int WarmPixels(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Warm means red above blue by more than 15; for example, (200, 120, 150) counts and
            // (150, 150, 150) does not. An empty area gives 0.
            n += qRed(c) > qBlue(c) + 15;
        }
    return n;
}

} // namespace studio_test
