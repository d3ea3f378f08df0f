// Answers the component's point prompts from the window: a click in the view or x,y,z typed in the command line;
// Escape cancels. Each answer waits in a local event loop, as the host's own prompt does.
#pragma once

#include "component/host/Geometry.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class QEventLoop;

namespace wb::studio {

class CommandLine;
class ModelView;

class PointPrompter : public QObject {
    Q_OBJECT
public:
    PointPrompter(ModelView* view, CommandLine* line, QObject* parent = nullptr);

    // A command's first prompt. With `upright`, later points of the command are picked on the upright plane
    // through the one before (a staircase's upper point); otherwise all lie on the grid.
    void BeginCommand(bool upright) {
        previous_.reset();
        upright_ = upright;
        cancelled_ = false;
    }
    host::OptPoint Ask(const std::string& prompt);
    // Ends a waiting prompt without a point, and answers the command's further prompts the same way
    // (Escape, the window closing).
    void Cancel();
    bool Waiting() const { return loop_ != nullptr; }

signals:
    void prompting(const QString& prompt);

private:
    QPointer<ModelView> view_;
    QPointer<CommandLine> line_;
    QEventLoop* loop_ = nullptr;
    host::OptPoint answer_;
    std::optional<host::Point> previous_;
    bool upright_ = true;
    bool cancelled_ = false;
};

} // namespace wb::studio
