// Lists the templates of one project and renames or deletes them; every change is written at once.
#include "workbench/dialogs/TemplateManageDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace wb {

// The store is held by reference and must outlive the dialog. Renames and deletes change it and
// save it at once, so there is no OK button, and Close only rejects.
TemplateManageDialog::TemplateManageDialog(TemplateStore& store, QWidget* parent)
    : QDialog(parent), store_(store), list_(new QListWidget(this)) {
    setObjectName("TemplateManager");
    setWindowTitle(tr("Templates"));
    setModal(true);
    list_->setObjectName("lstTemplates");

    auto* rename = new QPushButton(tr("Rename ..."), this);
    rename->setObjectName("btnRename");
    auto* remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName("btnDelete");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* side = new QVBoxLayout;
    side->addWidget(rename);
    side->addWidget(remove);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(rename, &QPushButton::clicked, this, [this] {
        // The current name is offered as the starting text; when RenameSelected returns false, a
        // warning is shown.
        if (!list_->currentItem()) return;
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Rename template"), tr("New name:"), QLineEdit::Normal,
                                                   list_->currentItem()->text(), &ok);
        if (ok && !RenameSelected(name))
            QMessageBox::warning(this, windowTitle(), tr("A template of that name exists already, or the name is empty."));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!list_->currentItem()) return;
        // Only an explicit Yes deletes.
        if (QMessageBox::question(this, windowTitle(), tr("Delete template \"%1\"?").arg(list_->currentItem()->text())) ==
            QMessageBox::Yes)
            DeleteSelected();
    });
    Refill();
}

// The list is rebuilt from the store and selects the named template, else the first row, else none
// when the store is empty.
void TemplateManageDialog::Refill(const QString& select) {
    list_->clear();
    for (const auto& t : store_.Templates()) list_->addItem(QString::fromStdString(t.name));
    const auto found = list_->findItems(select, Qt::MatchExactly);
    list_->setCurrentRow(found.isEmpty() ? (list_->count() ? 0 : -1) : list_->row(found.front()));
}

// Save failures are shown here and reported as false; the change already made in the store is not
// undone.
bool TemplateManageDialog::Commit() {
    try {
        store_.Save();
        return true;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), tr("The templates could not be saved: %1").arg(e.what()));
        return false;
    }
}

bool TemplateManageDialog::RenameSelected(const QString& newName) {
    if (!list_->currentItem()) return false;
    // The cleaned name is what the store gets and what Refill selects afterwards, so the selection
    // follows the renamed entry.
    const std::string clean = TemplateStore::CleanName(newName.toStdString());
    if (!store_.Rename(list_->currentItem()->text().toStdString(), clean)) return false;
    // The result of Commit is not used: a failed save has already warned, and the rename still
    // counts as made.
    Commit();
    Refill(QString::fromStdString(clean));
    return true;
}

bool TemplateManageDialog::DeleteSelected() {
    if (!list_->currentItem()) return false;
    // The row is read before removal so the selection can stay in place: deleting row 4 of 5
    // leaves 4 entries and selects row 3, the new last, while deleting row 1 selects the entry
    // that moved up into row 1.
    const int row = list_->currentRow();
    if (!store_.Remove(list_->currentItem()->text().toStdString())) return false;
    Commit();
    Refill();
    if (list_->count()) list_->setCurrentRow(std::min(row, list_->count() - 1));
    return true;
}

} // namespace wb
