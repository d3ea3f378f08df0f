// The properties of what is selected: an element's kind, size, material, length and mass, or a staircase's
// stored parameter values.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"

#include <QTableWidget>

#include <map>
#include <string>

namespace wb::studio {

class PropertiesPanel : public QTableWidget {
    Q_OBJECT
public:
    explicit PropertiesPanel(QWidget* parent = nullptr);

    void ShowElement(const geometry::ElementRecord& element, const geometry::ModelRecords& records,
                     const Catalogs& catalogs);
    void ShowStaircase(int id, const QString& line, const std::map<int, std::string>& params);
    void ShowNothing();
    // The value shown for a property name, empty when there is none.
    QString Value(const QString& name) const;

private:
    void Add(const QString& name, const QString& value);
};

} // namespace wb::studio
