// Filling the tree and passing a person's choice in it on as an element or a staircase.
#include "workbench/studio/ModelTree.h"

#include <QHeaderView>

namespace wb::studio {

ModelTree::ModelTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("modelTree");
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (quiet_) return;
        if (!item) {
            emit nothingChosen();
            return;
        }
        const int id = item->data(0, kIdRole).toInt();
        switch (item->data(0, kLevelRole).toInt()) {
        case ElementLevel: emit elementChosen(id); break;
        case StaircaseLevel: emit staircaseChosen(id); break;
        default: emit nothingChosen(); break;
        }
    });
}

void ModelTree::Fill(const QString& document, const std::vector<TreeStaircase>& staircases) {
    quiet_ = true;
    clear();
    auto* root = new QTreeWidgetItem(this, QStringList{document});
    root->setData(0, kLevelRole, DocumentLevel);
    for (const auto& s : staircases) {
        auto* stair = new QTreeWidgetItem(root, QStringList{s.line});
        stair->setData(0, kIdRole, s.id);
        stair->setData(0, kLevelRole, StaircaseLevel);
        for (const auto& [kind, ids] : s.kinds) {
            auto* group = new QTreeWidgetItem(stair, QStringList{QString("%1 (%2)").arg(QString::fromStdString(kind)).arg(ids.size())});
            group->setData(0, kLevelRole, KindLevel);
            for (int id : ids) {
                auto* e = new QTreeWidgetItem(group, QStringList{QString("%1 %2").arg(QString::fromStdString(kind)).arg(id)});
                e->setData(0, kIdRole, id);
                e->setData(0, kLevelRole, ElementLevel);
            }
        }
    }
    root->setExpanded(true);
    quiet_ = false;
}

QTreeWidgetItem* ModelTree::Find(Level level, int id) const {
    for (QTreeWidgetItemIterator it(const_cast<ModelTree*>(this)); *it; ++it)
        if ((*it)->data(0, kLevelRole).toInt() == level && (*it)->data(0, kIdRole).toInt() == id) return *it;
    return nullptr;
}

void ModelTree::Show(QTreeWidgetItem* item) {
    quiet_ = true;
    setCurrentItem(item);
    if (item) scrollToItem(item);
    quiet_ = false;
}

void ModelTree::ShowElement(int id) { Show(Find(ElementLevel, id)); }
void ModelTree::ShowStaircase(int id) { Show(Find(StaircaseLevel, id)); }

} // namespace wb::studio
