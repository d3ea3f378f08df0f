// Builds the bolt settings dialog from the bolt catalogue of the document's unit system.
#include "workbench/dialogs/BoltSettingsDialog.h"

#include "component/host/Variant.h"
#include "workbench/common/BoltRules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include <cmath>

namespace wb {

namespace {

QString Number(double d) { return QString::fromStdString(host::Variant::FormatNumber(d)); }

// Selects the entry carrying that number, adding it when the catalogue lacks it.
void SelectNumber(QComboBox* box, double value, const QString& text) {
    // Items match by their data within 1e-6, not by their text, so a stored 16.0000001 still
    // selects the catalogue's 16.
    for (int i = 0; i < box->count(); ++i)
        if (std::abs(box->itemData(i).toDouble() - value) < 1e-6) {
            box->setCurrentIndex(i);
            return;
        }
    // A value the catalogue lacks, say a diameter of 17, is appended with its formatted text and
    // selected, so the current choice is kept.
    box->addItem(text, value);
    box->setCurrentIndex(box->count() - 1);
}

} // namespace

BoltSettingsDialog::BoltSettingsDialog(const BoltCatalog* catalog, UnitSystem units, const BoltChoice& current,
                                       QWidget* parent)
    : QDialog(parent), diameter_(new QComboBox(this)), grade_(new QComboBox(this)), length_(new QComboBox(this)),
      holeType_(new QComboBox(this)) {
    setObjectName("BoltSettings");
    setWindowTitle(tr("Bolt settings"));
    setModal(true);
    diameter_->setObjectName("cboDiameter");
    grade_->setObjectName("cboGrade");
    length_->setObjectName("cboLength");
    holeType_->setObjectName("cboHoleType");
    // The unit only labels items and rows; the catalogue lists themselves are already filtered by
    // units.
    const QString unit = units == UnitSystem::Metric ? "mm" : "in";

    // Without a catalogue the lists start empty, and the current choice below becomes their only
    // entry.
    if (catalog) {
        for (const BoltSize* s : BoltSizes(*catalog, units))
            diameter_->addItem(QString::fromStdString(s->name) + "  (" + Number(s->diameter) + " " + unit + ")",
                               s->diameter);
        for (const auto& g : BoltGrades(*catalog, units)) grade_->addItem(QString::fromStdString(g));
        for (double l : BoltLengths(*catalog, units)) length_->addItem(Number(l), l);
    }
    SelectNumber(diameter_, current.diameter, Number(current.diameter));
    const QString grade = QString::fromStdString(current.grade);
    // An empty grade is not added; setCurrentText then finds no item, and the first catalogue
    // grade, if any, stays selected.
    if (grade_->findText(grade) < 0 && !grade.isEmpty()) grade_->addItem(grade);
    grade_->setCurrentText(grade);

    // Inserted at the front after the catalogue lengths are filled, with data 0 so Choice() reads
    // it as the automatic length; editable so a length outside the catalogue can be typed.
    length_->insertItem(0, tr("Automatic"), 0.0);
    length_->setEditable(true);
    if (current.length > 0) SelectNumber(length_, current.length, Number(current.length));
    else length_->setCurrentIndex(0);

    // Item text is translated, but the data keeps the untranslated name, which current.holeType is
    // matched against and Choice() returns; an unknown or empty hole type falls back to index 0,
    // Normal.
    for (const char* t : {"Normal", "Oversize", "Slotted"}) holeType_->addItem(tr(t), QString(t));
    const int hole = holeType_->findData(QString::fromStdString(current.holeType));
    holeType_->setCurrentIndex(hole < 0 ? 0 : hole);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Diameter (%1):").arg(unit), diameter_);
    form->addRow(tr("Grade:"), grade_);
    form->addRow(tr("Length (%1):").arg(unit), length_);
    form->addRow(tr("Hole type:"), holeType_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

BoltChoice BoltSettingsDialog::Choice() const {
    BoltChoice c;
    // The diameter comes from item data only, since that combo is not editable.
    c.diameter = diameter_->currentData().toDouble();
    c.grade = grade_->currentText().toStdString();
    // A typed length has no item data; read the text then.
    const int i = length_->findText(length_->currentText());
    double len = 0;
    if (i >= 0) len = length_->itemData(i).toDouble();
    else if (!host::Variant::ParseNumber(length_->currentText().toStdString(), len)) len = 0;
    c.length = len > 0 ? len : 0;
    c.holeType = holeType_->currentData().toString().toStdString();
    return c;
}

} // namespace wb
