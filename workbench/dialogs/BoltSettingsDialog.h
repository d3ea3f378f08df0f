// The bolt selector's settings dialog: diameter, grade, length and hole type of the railing bolts.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <QDialog>

#include <string>

class QComboBox;

namespace wb {

struct BoltChoice {
    double diameter = 0;
    std::string grade;
    double length = 0;      // 0 = chosen by the model server from the clamped thickness
    std::string holeType;   // "Normal", "Oversize", "Slotted"
};

class BoltSettingsDialog : public QDialog {
    Q_OBJECT
public:
    BoltSettingsDialog(const BoltCatalog* catalog, UnitSystem units, const BoltChoice& current,
                       QWidget* parent = nullptr);
    // The choice as the controls hold it; a length that is not a positive number reads as 0.
    BoltChoice Choice() const;

private:
    QComboBox* diameter_;
    QComboBox* grade_;
    QComboBox* length_;
    QComboBox* holeType_;
};

} // namespace wb
