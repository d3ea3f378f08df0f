// OLE back colours, Locked, Tag, window handle, pictures and message boxes on Qt widgets.
#include "component/ui/Toolkit.h"

#include "component/host/Module.h"
#include "component/ui/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVariant>

#include <cmath>

namespace helko::ui {
namespace {

// Property names under which the values are stored on widgets, so the getters below read back what
// the setters wrote.
constexpr const char* kBackColor = "BackColor";
constexpr const char* kLocked = "Locked";
constexpr const char* kTag = "Tag";
constexpr const char* kPicture = "picture";

// With the high bit set, the low byte picks a system colour: 0 gives a fixed grey, 15 the
// palette's Button colour, and any other value the palette's Base colour. Otherwise the bytes are
// red, green, blue from the lowest up; for example, 0x00FF8000 gives red 0, green 128, blue 255.
QColor OleToColor(const QWidget* control, std::int32_t ole) {
    const auto value = static_cast<std::uint32_t>(ole);
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
        case 0: return QColor(200, 200, 200);  // scroll-bar grey
        case 15: return QApplication::palette(control).color(QPalette::Button);
        default: return QApplication::palette(control).color(QPalette::Base);
        }
    }
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// For the system window colour the application palette is applied unchanged, which drops any
// earlier colour. Otherwise Base is set in all three groups, so disabled controls show the colour
// too. Combos also get Button, and their line edit gets the same palette.
void PaintBackground(QWidget* control, const QColor& colour, bool systemWindow) {
    QPalette palette = QApplication::palette(control);
    if (!systemWindow) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, colour);
            if (qobject_cast<QComboBox*>(control)) palette.setColor(group, QPalette::Button, colour);
        }
    }
    control->setPalette(palette);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(palette);
}

// Keeps a locked list from opening or stepping through its entries.
class LockFilter : public QObject {
public:
    using QObject::QObject;
    // The filter acts only while the Locked property is true. It swallows clicks, double clicks,
    // wheel turns and every key except Tab and Backtab, so focus can still move through a locked
    // list.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->property(kLocked).toBool()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

// A single filter is created on first use with qApp as its parent, so it is deleted with the
// application. A QApplication must already exist when it is created.
LockFilter* TheLockFilter() {
    static LockFilter* filter = new LockFilter(qApp);
    return filter;
}

// An invalid resource or an empty size yields a null pixmap. The pixmap is sized in device pixels:
// 100x50 at ratio 2 gives 200x100 device pixels, drawn as 100x50 logical pixels with the aspect
// ratio kept.
QPixmap RenderSvg(const QString& resource, QSize size, qreal ratio) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || size.isEmpty()) return {};
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

// A null control or one with no stored colour reports kColorWindow.
std::int32_t BackColor(const QWidget* control) {
    if (!control) return kColorWindow;
    const QVariant v = control->property(kBackColor);
    return v.isValid() ? static_cast<std::int32_t>(v.toLongLong()) : kColorWindow;
}

void SetBackColor(QWidget* control, std::int32_t oleColor) {
    if (!control) return;
    control->setProperty(kBackColor, static_cast<qlonglong>(oleColor));
    PaintBackground(control, OleToColor(control, oleColor), oleColor == kColorWindow);
}

bool Locked(const QWidget* control) { return control && control->property(kLocked).toBool(); }

// Removing the filter before installing it keeps it installed once however often this runs.
// Unlocking leaves it installed, but it then passes every event through.
void SetLocked(QWidget* control, bool locked) {
    if (!control) return;
    control->setProperty(kLocked, locked);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setReadOnly(locked);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->lineEdit()) combo->lineEdit()->setReadOnly(locked);
        combo->removeEventFilter(TheLockFilter());
        combo->installEventFilter(TheLockFilter());
    }
}

QString Tag(const QObject* control) { return control ? control->property(kTag).toString() : QString(); }

void SetTag(QObject* control, const QString& tag) {
    if (control) control->setProperty(kTag, tag);
}

// Disabled edits and combos turn grey and enabled ones take the window colour; other controls are
// only enabled or disabled.
void SwitchControl(QWidget* control, bool on) {
    if (!control) return;
    control->setEnabled(on);
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
        SetBackColor(control, on ? kColorWindow : kColorGrey);
}

host::WindowHandle WindowHandle(QWidget* form) {
    return form ? static_cast<host::WindowHandle>(form->winId()) : 0;
}

void BringToFront(QWidget* form) {
    if (!form) return;
    form->raise();
    form->activateWindow();
}

// Pictures are drawn at the label's size or the button's icon size as they are at this moment,
// scaled for the screen's pixel ratio.
void LoadPictures(QWidget* root) {
    if (!root) return;
    const qreal ratio = root->devicePixelRatioF();
    for (auto* label : root->findChildren<QLabel*>()) {
        const QString resource = label->property(kPicture).toString();
        if (!resource.isEmpty()) label->setPixmap(RenderSvg(resource, label->size(), ratio));
    }
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        const QString resource = button->property(kPicture).toString();
        if (resource.isEmpty()) continue;
        const QSize size = button->iconSize();
        button->setIcon(QIcon(RenderSvg(resource, size, ratio)));
    }
}

// Points are pixels times 72 divided by the dpi, so 96 px at 96 dpi gives 72 pt. Without a widget,
// or with a dpi of 0 or less, 96 dpi is used.
double PixelsToPoints(const QWidget* widget, int pixels) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return pixels * 72.0 / (dpi > 0 ? dpi : 96);
}

// The result is rounded to the nearest pixel: 10 pt at 96 dpi gives 13.33, which becomes 13.
int PointsToPixels(const QWidget* widget, double points) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::lround(points * (dpi > 0 ? dpi : 96) / 72.0));
}

} // namespace helko::ui
