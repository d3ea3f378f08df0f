// One parameter of the common library: its value, value type, limits, list modes and the dialog control it is bound to.
#pragma once

#include "component/host/Params.h"
#include "workbench/modelserver/Session.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace wb {

class WbParamCtrl : public host::ParamCtrl {
public:
    explicit WbParamCtrl(std::shared_ptr<Session> session);

    host::Variant Value() override;
    void Value(const host::Variant& value) override;
    double Number() override;
    std::int16_t Integer() override;
    void Integer(std::int16_t value) override;
    void SetNumber(double value, std::int16_t decimals) override;
    std::int32_t ItemCode() override;
    void ValueType(std::int32_t type) override;
    void ItemCodeMode(bool on) override;
    void NumberListMode(bool on) override;
    void SetMin(double limit, bool inclusive, bool active) override;
    void SetMax(double limit, bool inclusive, bool active) override;
    bool IsValid(bool report) override;
    bool IsListValid(bool report) override;
    void Sync(bool fromControl) override;
    void SplitNumbers(const std::string& text, host::Variant& numbers, std::int16_t& last) override;

    // Binding by a parameter list: numbers shown with that many decimals; -1 makes the value a text.
    void Attach(QWidget* control, std::int16_t decimals, const std::string& unitLabel, std::int16_t id);
    // Registration without a control: the default's kind decides whether the value is a number.
    void Register(const host::Variant& defaultValue, const std::string& unitLabel, std::int16_t id);

    QWidget* Control() const { return control_.data(); }
    // The number its control shows (else its value), for checks that tie several values together.
    std::optional<double> CurrentNumber() const;
    const std::string& UnitLabel() const { return unitLabel_; }

private:
    enum class Type { Number, Whole, Text };
    struct Limit {
        double value = 0.0;
        bool inclusive = true;
        bool active = false;
    };

    Type CurrentType() const { return explicitType_.value_or(baseType_); }
    std::string DisplayText() const;
    // The text to check: the bound control's, else the value's; empty when there is nothing to check.
    std::optional<std::string> TextToCheck() const;
    // Why the number breaks the type or the limits; empty when it keeps them.
    std::string NumberProblem(double number, Type type) const;
    // Why the number breaks the limits ("must be greater than 0"); empty when it keeps them.
    std::string LimitProblem(double number) const;
    bool ListValid(bool report);
    std::string Name() const;
    void Report(bool report, const std::string& problem) const;
    // Shows the limits on the bound control (property "helkoRange"), for helko controls and tooltips.
    void PublishRange() const;

    std::shared_ptr<Session> session_;
    host::Variant value_;
    Type baseType_ = Type::Text;
    std::optional<Type> explicitType_;
    bool itemCode_ = false;
    bool numberList_ = false;
    Limit min_, max_;
    int decimals_ = -1;
    QPointer<QWidget> control_;
    std::string unitLabel_;
    mutable std::string lastReported_;  // the problem last told, so the same one is not told twice in a row
    std::int16_t id_ = 0;
    bool attached_ = false;
};

} // namespace wb
