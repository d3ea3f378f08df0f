// The window's Check dialog: the service's check on the open document, shown as the JSON report states it.
#include "workbench/studio/CheckDialog.h"

#include "workbench/checks/CheckReport.h"
#include "workbench/checks/RuleSet.h"

#include <QBrush>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wb::studio {

namespace {

// The cells read what helko check --json writes, so the two cannot say different things.
QString Cell(const nlohmann::ordered_json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("pass") : QStringLiteral("FAIL");
    if (value.is_number()) return QString::number(value.get<double>(), 'g', 12);
    return QString::fromStdString(value.dump());
}

} // namespace

CheckDialog::CheckDialog(std::shared_ptr<Document> document, int staircase, QWidget* parent)
    : QDialog(parent), document_(std::move(document)), staircase_(staircase) {
    setObjectName("checkDialog");
    setWindowTitle(tr("Check staircase %1").arg(staircase));
    auto* layout = new QVBoxLayout(this);
    codes_ = new QComboBox(this);
    codes_->setObjectName("cboCheckCode");
    try {
        for (const auto& code : checks::AvailableCodes(checks::DefaultCodesDir())) {
            // A file of classes is checked class by class; its classes are what a person picks.
            std::vector<checks::RuleSet> sets;
            try {
                sets = checks::SelectRuleSets(checks::DefaultCodesDir(), {code});
            } catch (const std::exception&) {
            }
            if (sets.size() > 1)
                for (const auto& set : sets) codes_->addItem(QString::fromStdString(set.name));
            else
                codes_->addItem(QString::fromStdString(code));
        }
    } catch (const std::exception&) {
    }
    layout->addWidget(codes_);
    verdict_ = new QLabel(this);
    verdict_->setObjectName("lblCheckVerdict");
    layout->addWidget(verdict_);
    table_ = new QTableWidget(0, 8, this);
    table_->setObjectName("tblCheckRules");
    table_->setHorizontalHeaderLabels(
        {tr("Rule"), tr("Clause"), tr("Value"), tr("Min"), tr("Max"), tr("Unit"), tr("Result"), tr("Where measured")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(codes_, &QComboBox::currentTextChanged, this, &CheckDialog::Run);
    resize(900, 420);
    if (codes_->count() > 0) Run(codes_->currentText());
}

void CheckDialog::Run(const QString& code) {
    if (codes_->currentText() != code) {
        const QSignalBlocker quiet(codes_);
        codes_->setCurrentText(code);
    }
    commands::CheckOptions options;
    options.document.open = document_;
    options.staircase = staircase_;
    options.codes = {code.toStdString()};
    result_ = commands::Check(options);
    table_->setRowCount(0);
    const auto report = checks::ToJson(result_.verdicts);
    for (const auto& staircase : report["staircases"]) {
        for (const auto& rule : staircase["rules"]) {
            const int row = table_->rowCount();
            table_->insertRow(row);
            const bool pass = rule["pass"].get<bool>();
            int column = 0;
            for (const char* key : {"rule", "clause", "value", "min", "max", "unit", "pass", "note"}) {
                auto* item = new QTableWidgetItem(Cell(rule[key]));
                // A failing rule stands out on every cell of its row, not only by the word in one column.
                if (!pass) item->setBackground(QBrush(QColor(255, 205, 205)));
                table_->setItem(row, column++, item);
            }
        }
    }
    table_->resizeColumnsToContents();
    QStringList errors;
    for (const auto& m : result_.messages)
        if (m.kind == commands::Message::Kind::Error) errors << QString::fromStdString(m.text);
    if (!errors.isEmpty())
        verdict_->setText(errors.join('\n'));
    else
        verdict_->setText(result_.ok() ? tr("Every rule passes.") : tr("Rules marked FAIL do not pass."));
}

} // namespace wb::studio
