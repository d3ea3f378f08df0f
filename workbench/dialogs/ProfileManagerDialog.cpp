// The profile manager: moves catalogue profiles into and out of the document's loaded list.
#include "workbench/dialogs/ManagerDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace wb {

// Catalogue names already loaded are left out of the left list, so no name shows on both sides;
// loaded names the catalogue lacks still appear on the right.
ProfileManagerDialog::ProfileManagerDialog(const std::vector<std::string>& catalogue,
                                           const std::vector<std::string>& loaded, QWidget* parent)
    : QDialog(parent), available_(new QListWidget(this)), loaded_(new QListWidget(this)) {
    setObjectName("ProfileManager");
    setWindowTitle(tr("Profiles"));
    setModal(true);
    available_->setObjectName("lstCatalogue");
    loaded_->setObjectName("lstLoaded");
    // Extended selection lets several profiles move with one click.
    available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    loaded_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& n : loaded) loaded_->addItem(QString::fromStdString(n));
    for (const auto& n : catalogue)
        if (loaded_->findItems(QString::fromStdString(n), Qt::MatchExactly).isEmpty())
            available_->addItem(QString::fromStdString(n));

    auto* load = new QPushButton(tr("Load >>"), this);
    load->setObjectName("btnLoad");
    auto* unload = new QPushButton(tr("<< Unload"), this);
    unload->setObjectName("btnUnload");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Catalogue"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Loaded in the model"), this), 0, 2);
    grid->addWidget(available_, 1, 0, 3, 1);
    grid->addWidget(load, 1, 1);
    grid->addWidget(unload, 2, 1);
    grid->addWidget(loaded_, 1, 2, 3, 1);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(load, &QPushButton::clicked, this, [this] {
        // Moves go by name, so every item with a selected item's text moves; a name met again
        // after its items already moved finds nothing more to move.
        for (auto* item : available_->selectedItems()) Load(item->text());
    });
    connect(unload, &QPushButton::clicked, this, [this] {
        for (auto* item : loaded_->selectedItems()) Unload(item->text());
    });
}

void ProfileManagerDialog::Load(const QString& name) {
    // takeItem removes the item from the catalogue list and hands it, with ownership, to addItem
    // on the loaded list, so the item moves rather than copies and lands at the end.
    for (auto* item : available_->findItems(name, Qt::MatchExactly)) loaded_->addItem(available_->takeItem(available_->row(item)));
}

void ProfileManagerDialog::Unload(const QString& name) {
    for (auto* item : loaded_->findItems(name, Qt::MatchExactly)) available_->addItem(loaded_->takeItem(loaded_->row(item)));
}

// Names come in the right list's order: those loaded at the start first, then those loaded in this
// dialog, appended as they moved.
std::vector<std::string> ProfileManagerDialog::Loaded() const {
    std::vector<std::string> out;
    for (int i = 0; i < loaded_->count(); ++i) out.push_back(loaded_->item(i)->text().toStdString());
    return out;
}

} // namespace wb
