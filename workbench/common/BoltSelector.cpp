// Bolt selector: fills the diameter and grade combos from the catalogue and keeps them in step with the choice.
#include "workbench/common/BoltSelector.h"

#include "workbench/common/BoltParams.h"
#include "workbench/common/BoltRules.h"
#include "workbench/common/ControlAccess.h"
#include "workbench/dialogs/BoltSettingsDialog.h"
#include "workbench/common/DocumentUnits.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"

#include <QSignalBlocker>

#include <cmath>

namespace wb {

namespace {

QString NumberText(double d) { return QString::fromStdString(host::Variant::FormatNumber(d)); }

bool ReadNumber(const QString& text, double& out) {
    return host::Variant::ParseNumber(text.toStdString(), out) && out > 0;
}

} // namespace

WbBoltSelector::WbBoltSelector(std::shared_ptr<Session> session)
    : session_(std::move(session)), connections_(std::make_unique<QObject>()) {}

WbBoltSelector::~WbBoltSelector() = default;

const BoltCatalog* WbBoltSelector::Catalog() const {
    return session_ && session_->catalogs ? &session_->catalogs->bolts : nullptr;
}

void WbBoltSelector::Init(QComboBox* diameters, QComboBox* grades, const std::string& boltParams,
                          const std::shared_ptr<host::ModelServer>& /*modelServer*/, host::ElementId /*macroObject*/,
                          std::int32_t /*code*/, std::int32_t /*kind*/) {
    Fault("BoltSelector.Init");
    ready_ = false;
    connections_ = std::make_unique<QObject>();  // drops the connections to earlier combos
    diameters_ = diameters;
    grades_ = grades;

    const BoltParams p = ParseBoltParams(boltParams);
    units_ = p.units ? *p.units : DocumentUnits(session_);
    diameter_ = p.diameter.value_or(DefaultBoltDiameter(units_));
    grade_ = GradeIn(Catalog(), units_, p.grade.value_or(DefaultBoltGrade(Catalog(), units_)));
    length_ = p.length.value_or(0);
    holeType_ = p.holeType.value_or("");
    count_ = p.count.value_or(0);

    // Filling the combos is the selector's own business: the dialog's change handlers must not see it.
    {
        std::optional<QSignalBlocker> b1, b2;
        if (diameters_) b1.emplace(diameters_.data());
        if (grades_) b2.emplace(grades_.data());
        FillCombos();
        ShowDiameter();
        ShowGrade();
    }

    // The user's own picks in the combos become the choice.
    if (diameters_)
        QObject::connect(diameters_.data(), &QComboBox::currentTextChanged, connections_.get(),
                         [this](const QString& text) {
                             double d = 0;
                             if (!writing_ && ReadNumber(text, d)) diameter_ = d;
                         });
    if (grades_)
        QObject::connect(grades_.data(), &QComboBox::currentTextChanged, connections_.get(),
                         [this](const QString& text) {
                             if (!writing_ && !text.isEmpty()) grade_ = text.toStdString();
                         });
    ready_ = true;
}

void WbBoltSelector::FillCombos() {
    const BoltCatalog* catalog = Catalog();
    if (diameters_) {
        diameters_->clear();
        if (catalog)
            for (const BoltSize* s : BoltSizes(*catalog, units_)) diameters_->addItem(NumberText(s->diameter));
    }
    if (grades_) {
        grades_->clear();
        if (catalog) {
            const UnitSystem other = units_ == UnitSystem::Metric ? UnitSystem::Imperial : UnitSystem::Metric;
            const std::string own = DefaultBoltGrade(catalog, units_), counterpart = DefaultBoltGrade(catalog, other);
            for (const auto& g : BoltGrades(*catalog, units_)) {
                grades_->addItem(QString::fromStdString(g));
                // The staircase's grade parameter defaults to "4.6" in both systems: the list shows its counterpart.
                if (g == own && counterpart != own)
                    grades_->setItemData(grades_->count() - 1, QString::fromStdString(counterpart), kEntryAliasRole);
            }
        }
    }
}

void WbBoltSelector::ShowDiameter() {
    if (!diameters_) return;
    writing_ = true;
    int found = -1;
    for (int i = 0; i < diameters_->count() && found < 0; ++i) {
        double d = 0;
        if (ReadNumber(diameters_->itemText(i), d) && std::abs(d - diameter_) < 1e-6) found = i;
    }
    if (found < 0) {
        // A size outside the catalogue (an older drawing, a template) still shows as chosen.
        diameters_->addItem(NumberText(diameter_));
        found = diameters_->count() - 1;
    }
    diameters_->setCurrentIndex(found);
    writing_ = false;
}

void WbBoltSelector::ShowGrade() {
    if (!grades_) return;
    writing_ = true;
    const QString g = QString::fromStdString(grade_);
    int found = grades_->findText(g);
    if (found < 0 && !g.isEmpty()) {
        grades_->addItem(g);
        found = grades_->count() - 1;
    }
    grades_->setCurrentIndex(found);
    writing_ = false;
}

double WbBoltSelector::Diameter() {
    Fault("BoltSelector.Diameter");
    return diameter_;
}

void WbBoltSelector::Diameter(double diameter) {
    Fault("BoltSelector.Diameter");
    if (!(diameter > 0) || !std::isfinite(diameter))
        throw host::HostError(host::errInvalidArgument, "Invalid bolt diameter");
    diameter_ = diameter;
    ShowDiameter();
}

std::string WbBoltSelector::Grade() {
    Fault("BoltSelector.Grade");
    return grade_;
}

void WbBoltSelector::Grade(const std::string& grade) {
    Fault("BoltSelector.Grade");
    if (grade.empty()) throw host::HostError(host::errInvalidArgument, "Invalid bolt grade");
    grade_ = GradeIn(Catalog(), units_, grade);
    ShowGrade();
}

bool WbBoltSelector::Ready() {
    Fault("BoltSelector.Ready");
    return ready_;
}

void WbBoltSelector::ShowSettings() {
    Fault("BoltSelector.ShowSettings");
    QWidget* parent = diameters_ ? diameters_->window() : nullptr;
    // Hidden dialogs make poor parents: the settings would be hidden with them.
    if (parent && !parent->isVisible()) parent = nullptr;
    BoltSettingsDialog dialog(Catalog(), units_, BoltChoice{diameter_, grade_, length_, holeType_}, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    const BoltChoice c = dialog.Choice();
    if (c.diameter > 0) diameter_ = c.diameter;
    if (!c.grade.empty()) grade_ = c.grade;
    length_ = c.length;
    holeType_ = c.holeType;
    ShowDiameter();
    ShowGrade();
}

double WbBoltSelector::HoleDiameter(double boltDiameter, const host::Variant& measurement) {
    Fault("BoltSelector.HoleDiameter");
    return ClearanceHole(Catalog(), UnitsOfMeasurement(measurement), boltDiameter);
}

std::string WbBoltSelector::ParamText() const {
    BoltParams p;
    p.diameter = diameter_;
    p.grade = grade_;
    p.hole = ClearanceHole(Catalog(), units_, diameter_);
    if (length_ > 0) p.length = length_;
    if (!holeType_.empty()) p.holeType = holeType_;
    if (count_ > 0) p.count = count_;
    p.units = units_;
    return FormatBoltParams(p);
}

std::shared_ptr<host::BoltSelector> MakeBoltSelector(std::shared_ptr<Session> session) {
    return std::make_shared<WbBoltSelector>(std::move(session));
}

} // namespace wb
