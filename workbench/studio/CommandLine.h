// The command line under the view: the current prompt, a field for typed answers, and the last messages.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace wb::studio {

class CommandLine : public QWidget {
    Q_OBJECT
public:
    explicit CommandLine(QWidget* parent = nullptr);

    void SetPrompt(const QString& prompt);
    void ClearPrompt();
    QString Prompt() const;
    // One line in the history.
    void Say(const QString& text);
    QString History() const;
    QLineEdit* Input() const { return input_; }

signals:
    void submitted(const QString& text);
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* prompt_;
    QLineEdit* input_;
    QPlainTextEdit* history_;
};

} // namespace wb::studio
