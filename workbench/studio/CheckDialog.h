// The window's Check: every rule of one code judged for the selected staircase, failing rules marked.
#pragma once

#include "workbench/commands/Commands.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QTableWidget;

namespace wb::studio {

class CheckDialog : public QDialog {
    Q_OBJECT
public:
    // The document the window holds; the check only reads it, like helko check does.
    CheckDialog(std::shared_ptr<Document> document, int staircase, QWidget* parent = nullptr);

    // Judges the staircase by this code ("ibc", "din18065-residential", ...) and shows the rules.
    void Run(const QString& code);
    const commands::CheckResult& Result() const { return result_; }
    QTableWidget* Table() const { return table_; }

private:
    std::shared_ptr<Document> document_;
    int staircase_ = 0;
    QComboBox* codes_ = nullptr;
    QLabel* verdict_ = nullptr;
    QTableWidget* table_ = nullptr;
    commands::CheckResult result_;
};

} // namespace wb::studio
