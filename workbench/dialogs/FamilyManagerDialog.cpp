// The family manager: adds, renames and removes the families that elements are put in.
#include "workbench/dialogs/ManagerDialogs.h"
#include "workbench/common/TemplateStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wb {

namespace {
// Add accepts only these two categories, and the prompt offers them in this order.
const char* const kCategories[] = {"Profile", "Additional Elements"};
}

// The dialog works on its own copy of the families; the caller reads Families() after exec() and
// decides whether to keep it.
FamilyManagerDialog::FamilyManagerDialog(std::vector<Family> families, QWidget* parent)
    : QDialog(parent), families_(std::move(families)), list_(new QListWidget(this)) {
    setObjectName("FamilyManager");
    setWindowTitle(tr("Families"));
    setModal(true);
    list_->setObjectName("lstFamilies");

    auto* add = new QPushButton(tr("Add ..."), this);
    auto* rename = new QPushButton(tr("Rename ..."), this);
    auto* remove = new QPushButton(tr("Remove"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* side = new QVBoxLayout;
    for (auto* b : {add, rename, remove}) side->addWidget(b);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(add, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Cancelling either prompt adds nothing; the lambda ignores Add's result.
        const QString name = QInputDialog::getText(this, tr("New family"), tr("Name:"), QLineEdit::Normal, {}, &ok);
        if (!ok) return;
        const QString category = QInputDialog::getItem(this, tr("New family"), tr("Category:"),
                                                       {kCategories[0], kCategories[1]}, 0, false, &ok);
        if (ok) Add(name.toStdString(), category.toStdString());
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        // List rows follow the order of families_ because Refill adds them in that order, so the
        // row indexes families_ directly.
        const int row = list_->currentRow();
        if (row < 0) return;
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Rename family"), tr("Name:"), QLineEdit::Normal,
                                                   QString::fromStdString(families_[row].name), &ok);
        if (ok) Rename(families_[row].name, name.toStdString());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        // Removal goes by name: every family carrying the selected row's name is removed.
        if (row >= 0) Remove(families_[row].name);
    });
    Refill();
}

// Keeps the selection near where it was. The old row is clamped to the new list: row 4 in a list
// that shrank to 4 entries becomes row 3, no earlier selection selects row 0, and an empty list
// gets row -1, no selection.
void FamilyManagerDialog::Refill() {
    const int row = list_->currentRow();
    list_->clear();
    for (const auto& f : families_)
        list_->addItem(QString::fromStdString(f.name) + "  (" + QString::fromStdString(f.category) + ")");
    list_->setCurrentRow(std::min(std::max(row, 0), list_->count() - 1));
}

bool FamilyManagerDialog::Add(const std::string& name, const std::string& category) {
    // The name is cleaned first, and the cleaned form is both checked and stored. An empty result,
    // an unknown category or a name already present returns false and leaves the list unchanged.
    const std::string clean = TemplateStore::CleanName(name);
    const bool known = std::find(std::begin(kCategories), std::end(kCategories), category) != std::end(kCategories);
    if (clean.empty() || !known) return false;
    if (std::any_of(families_.begin(), families_.end(), [&](const Family& f) { return f.name == clean; })) return false;
    families_.push_back({clean, category});
    Refill();
    return true;
}

bool FamilyManagerDialog::Rename(const std::string& from, const std::string& to) {
    const std::string clean = TemplateStore::CleanName(to);
    if (clean.empty()) return false;
    // Renaming a family to its own cleaned name skips the duplicate check and succeeds; any other
    // name already taken fails.
    if (clean != from &&
        std::any_of(families_.begin(), families_.end(), [&](const Family& f) { return f.name == clean; }))
        return false;
    // Only the first family named from is renamed; false when none is.
    for (auto& f : families_)
        if (f.name == from) {
            f.name = clean;
            Refill();
            return true;
        }
    return false;
}

bool FamilyManagerDialog::Remove(const std::string& name) {
    // erase_if returns how many were removed, and 0 means no family had that name.
    if (std::erase_if(families_, [&](const Family& f) { return f.name == name; }) == 0) return false;
    Refill();
    return true;
}

} // namespace wb
