// Property rows from the element records and the catalogues; masses and lengths as the bill of materials has them.
#include "workbench/studio/PropertiesPanel.h"

#include "workbench/records/ElementKinds.h"
#include "workbench/solids/Quantities.h"

#include <QHeaderView>

namespace wb::studio {

PropertiesPanel::PropertiesPanel(QWidget* parent) : QTableWidget(0, 2, parent) {
    setObjectName("properties");
    setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void PropertiesPanel::Add(const QString& name, const QString& value) {
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(name));
    setItem(row, 1, new QTableWidgetItem(value));
}

void PropertiesPanel::ShowNothing() { setRowCount(0); }

void PropertiesPanel::ShowElement(const geometry::ElementRecord& element, const geometry::ModelRecords& records,
                                  const Catalogs& catalogs) {
    setRowCount(0);
    const QString unit = records.units == UnitSystem::Imperial ? "in" : "mm";
    Add(tr("Element"), QString::number(element.id));
    Add(tr("Kind"), QString::fromStdString(geometry::KindName(element)));
    Add(tr("Staircase"), QString::number(element.macro));
    Add(tr("Size"), QString::fromStdString(geometry::SizeText(element)));
    Add(tr("Material"), QString::fromStdString(geometry::MaterialOf(element)));
    try {
        const auto q = geometry::QuantitiesOf(element, records, catalogs);
        if (q.length) Add(tr("Length"), QString("%1 %2").arg(*q.length, 0, 'f', 1).arg(unit));
        Add(tr("Mass"), QString("%1 kg").arg(q.mass, 0, 'f', 2));
    } catch (const std::exception& e) {
        Add(tr("Mass"), QString::fromStdString(e.what()));
    }
}

void PropertiesPanel::ShowStaircase(int id, const QString& line, const std::map<int, std::string>& params) {
    setRowCount(0);
    Add(tr("Staircase"), QString::number(id));
    Add(tr("Summary"), line);
    for (const auto& [param, value] : params) Add(tr("Parameter %1").arg(param), QString::fromStdString(value));
}

QString PropertiesPanel::Value(const QString& name) const {
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, 0) && item(row, 0)->text() == name) return item(row, 1) ? item(row, 1)->text() : QString();
    return {};
}

} // namespace wb::studio
