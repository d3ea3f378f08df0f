// The railing bolt selector: two combos kept in step with one bolt choice from the catalogue.
#pragma once

#include "component/host/Host.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <QPointer>
#include <QComboBox>

#include <memory>
#include <string>

namespace wb {

class WbBoltSelector : public host::BoltSelector {
public:
    explicit WbBoltSelector(std::shared_ptr<Session> session);
    ~WbBoltSelector() override;

    void Init(QComboBox* diameters, QComboBox* grades, const std::string& boltParams,
              const std::shared_ptr<host::ModelServer>& modelServer, host::ElementId macroObject, std::int32_t code,
              std::int32_t kind) override;
    double Diameter() override;
    void Diameter(double diameter) override;
    std::string Grade() override;
    void Grade(const std::string& grade) override;
    bool Ready() override;
    void ShowSettings() override;
    double HoleDiameter(double boltDiameter, const host::Variant& measurement) override;

    // What the settings dialog adds to the two combos; 0 / empty when never chosen.
    double Length() const { return length_; }
    const std::string& HoleType() const { return holeType_; }
    UnitSystem Units() const { return units_; }
    // The current choice in the bolt-parameter text format.
    std::string ParamText() const;

private:
    const BoltCatalog* Catalog() const;
    void FillCombos();
    void ShowDiameter();
    void ShowGrade();

    std::shared_ptr<Session> session_;
    QPointer<QComboBox> diameters_, grades_;
    std::unique_ptr<QObject> connections_;  // owns the combo connections, so they end with the selector
    UnitSystem units_ = UnitSystem::Metric;
    double diameter_ = 0;
    std::string grade_;
    double length_ = 0;
    std::string holeType_;
    int count_ = 0;
    bool ready_ = false;
    bool writing_ = false;
};

} // namespace wb
