// The X server as a person meets it: its framebuffer captured by ImageMagick, its input driven by xdotool.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace studio_test {

// Runs a tool to its end; empty when it failed or ran too long. It blocks: a window of this process is driven from
// another thread.
std::optional<QString> RunTool(const QString& program, const QStringList& args, int milliseconds = 60000);

// The whole screen as the X server shows it (`import -window root`), not as the program grabs its widgets.
QImage CaptureScreen();

// Pointer moved to a screen position and the left button pressed and released there, through the X server.
bool ClickAt(const QPoint& global);

// The first visible window whose name matches, once it is mapped (xdotool search --sync); its screen rectangle.
std::optional<QRect> WaitForWindow(const QString& name, int milliseconds = 60000);

// Share of pixels in the rectangle that are black or nearly so.
double BlackShare(const QImage& image, const QRect& area);
// Share of pixels in the rectangle that are the same (within a few levels) in both images.
double SameShare(const QImage& a, const QImage& b, const QRect& area);
// Pixels of steel and timber colours (warm: red above blue); the view's background, grid and panels are not.
int WarmPixels(const QImage& image, const QRect& area);

} // namespace studio_test
