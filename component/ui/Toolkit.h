// The few form-toolkit properties Qt widgets lack: OLE back colours, Locked, Tag, window handle, pictures, message boxes.
#pragma once

#include "component/host/Geometry.h"

#include <QString>
#include <cstdint>

class QAbstractButton;
class QLabel;
class QObject;

namespace helko::ui {

// Background as an OLE colour (system colours 0x800000nn or an RGB value); a control never set reads as the window colour.
std::int32_t BackColor(const QWidget* control);
void SetBackColor(QWidget* control, std::int32_t oleColor);

// A locked control shows its value but takes no typing and no choice from its list.
bool Locked(const QWidget* control);
void SetLocked(QWidget* control, bool locked);

// The control's tag text, kept in the dynamic property "Tag"; "NO LANG" keeps a caption from translation.
QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);

// Switched on: enabled with the window background; off: disabled and grey. Only text boxes and lists change colour.
void SwitchControl(QWidget* control, bool on);

host::WindowHandle WindowHandle(QWidget* form);
void BringToFront(QWidget* form);

// Renders the SVG resource named by the dynamic property "picture" of every label and button under root.
void LoadPictures(QWidget* root);

// Form positions are kept in points, the toolkit's unit; widgets are placed in pixels.
double PixelsToPoints(const QWidget* widget, int pixels);
int PointsToPixels(const QWidget* widget, double points);

} // namespace helko::ui
