// Point prompts answered by picking or typing; a wrongly typed point gets one line and the prompt again.
#include "workbench/studio/PointPrompter.h"

#include "workbench/commands/PointText.h"
#include "workbench/studio/CommandLine.h"
#include "workbench/studio/ModelView.h"

#include <QEventLoop>

#include <stdexcept>

namespace wb::studio {

PointPrompter::PointPrompter(ModelView* view, CommandLine* line, QObject* parent)
    : QObject(parent), view_(view), line_(line) {}

host::OptPoint PointPrompter::Ask(const std::string& prompt) {
    if (!view_ || !line_ || loop_ || cancelled_ || !view_->isVisible()) return std::nullopt;
    QString text = QString::fromStdString(prompt).trimmed();
    if (text.endsWith(':')) text = text.chopped(1).trimmed();
    line_->SetPrompt(text + ':');
    PickPlane plane;
    if (previous_ && upright_) plane.anchor = gp_Pnt((*previous_)[0], (*previous_)[1], (*previous_)[2]);
    view_->StartPicking(plane);
    emit prompting(text);

    QEventLoop loop;
    loop_ = &loop;
    answer_.reset();
    const auto picked = connect(view_, &ModelView::pointClicked, this, [this](double x, double y, double z) {
        answer_ = host::Point{x, y, z};
        if (line_) line_->Say(QString("%1,%2,%3").arg(x).arg(y).arg(z));
        if (loop_) loop_->quit();
    });
    const auto typed = connect(line_, &CommandLine::submitted, this, [this](const QString& entry) {
        try {
            answer_ = ParsePoint(entry.toStdString());
            if (loop_) loop_->quit();
        } catch (const std::invalid_argument& e) {
            if (line_) {
                line_->Say(QString::fromStdString(e.what()));
                line_->Say(line_->Prompt());
            }
        }
    });
    const auto escapeLine = connect(line_, &CommandLine::escapePressed, this, &PointPrompter::Cancel);
    const auto escapeView = connect(view_, &ModelView::escapePressed, this, &PointPrompter::Cancel);
    loop.exec();
    loop_ = nullptr;
    disconnect(picked);
    disconnect(typed);
    disconnect(escapeLine);
    disconnect(escapeView);
    if (view_) view_->StopPicking();
    if (line_) {
        if (!answer_) line_->Say(tr("*Cancel*"));
        line_->ClearPrompt();
    }
    if (answer_) previous_ = *answer_;
    return answer_;
}

void PointPrompter::Cancel() {
    answer_.reset();
    cancelled_ = true;
    if (loop_) loop_->quit();
}

} // namespace wb::studio
