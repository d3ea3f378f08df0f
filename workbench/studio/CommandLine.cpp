// Command line widget: Enter submits what was typed, Escape cancels the prompt.
#include "workbench/studio/CommandLine.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace wb::studio {

CommandLine::CommandLine(QWidget* parent) : QWidget(parent) {
    history_ = new QPlainTextEdit(this);
    history_->setObjectName("commandHistory");
    history_->setReadOnly(true);
    history_->setMaximumBlockCount(200);
    history_->setFixedHeight(history_->fontMetrics().lineSpacing() * 4 + 10);
    prompt_ = new QLabel(tr("Command:"), this);
    prompt_->setObjectName("commandPrompt");
    input_ = new QLineEdit(this);
    input_->setObjectName("commandInput");
    input_->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(prompt_);
    row->addWidget(input_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(history_);
    layout->addLayout(row);
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        const QString text = input_->text().trimmed();
        input_->clear();
        if (!text.isEmpty()) Say(prompt_->text() + ' ' + text);
        emit submitted(text);
    });
}

void CommandLine::SetPrompt(const QString& prompt) {
    prompt_->setText(prompt);
    Say(prompt);
    input_->setFocus();
}

void CommandLine::ClearPrompt() { prompt_->setText(tr("Command:")); }

QString CommandLine::Prompt() const { return prompt_->text(); }

void CommandLine::Say(const QString& text) { history_->appendPlainText(text); }

QString CommandLine::History() const { return history_->toPlainText(); }

bool CommandLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit escapePressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wb::studio
