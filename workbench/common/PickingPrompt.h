// Hides a dialog while the user works in the drawing and brings it back when Escape is pressed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QEventLoop;
class QLabel;

namespace wb {

class PickingPrompt : public QObject {
    Q_OBJECT
public:
    // Dynamic property set on the form while it is hidden for picking, so its own modal loop can tell
    // this hide from a real one.
    static constexpr const char* kHiddenProperty = "HiddenForPicking";

    // waitHere: stay in a local event loop until Escape (the caller is inside the form's modal loop);
    // otherwise return at once and let Escape bring the form back later.
    static void Start(QWidget* form, const QString& prompt, bool waitHere);
    // The prompt of the form currently hidden for picking, if any.
    static PickingPrompt* Active();

    // Brings the form back (what Escape does).
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickingPrompt(QWidget* form, const QString& prompt);
    ~PickingPrompt() override;

    QPointer<QWidget> form_;
    std::unique_ptr<QWidget> window_;  // the small always-on-top prompt
    QEventLoop* loop_ = nullptr;
    bool finished_ = false;
};

} // namespace wb
