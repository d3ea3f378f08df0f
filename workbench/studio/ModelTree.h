// The model tree: the document, its staircases as helko list shows them, and their elements grouped by kind.
#pragma once

#include <QString>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace wb::studio {

struct TreeStaircase {
    int id = 0;
    QString line;                                            // as helko list prints it
    std::vector<std::pair<std::string, std::vector<int>>> kinds;  // kind -> element ids, creation order
};

class ModelTree : public QTreeWidget {
    Q_OBJECT
public:
    enum Level { DocumentLevel, StaircaseLevel, KindLevel, ElementLevel };
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kLevelRole = Qt::UserRole + 1;

    explicit ModelTree(QWidget* parent = nullptr);

    void Fill(const QString& document, const std::vector<TreeStaircase>& staircases);
    // Makes the item current without telling anyone (the selection came from the view).
    void ShowElement(int id);
    void ShowStaircase(int id);
    QTreeWidgetItem* Find(Level level, int id) const;

signals:
    void elementChosen(int id);
    void staircaseChosen(int id);
    void nothingChosen();

private:
    void Show(QTreeWidgetItem* item);
    bool quiet_ = false;
};

} // namespace wb::studio
