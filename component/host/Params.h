// Parameter objects of the common library: one parameter, the dialog list, the list without controls, last-used values, the event gate.
#pragma once

#include "Geometry.h"
#include "Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class ModelServer;
class BoltSelector;

enum ValueTypeCode : std::int32_t { vtWholeNumber = 2, vtText = 8 };

class ParamCtrl {
public:
    virtual ~ParamCtrl() = default;

    virtual Variant Value() = 0;                  // the value as stored
    virtual void Value(const Variant& value) = 0; // does not touch the control
    virtual double Number() = 0;
    virtual std::int16_t Integer() = 0;
    virtual void Integer(std::int16_t value) = 0;
    // Rounded to that many decimals, halves to the even neighbour; -1 keeps the number as it is.
    virtual void SetNumber(double value, std::int16_t decimals) = 0;
    virtual std::int32_t ItemCode() = 0;          // code of the chosen list entry
    virtual void ValueType(std::int32_t type) = 0;
    virtual void ItemCodeMode(bool on) = 0;
    virtual void NumberListMode(bool on) = 0;
    virtual void SetMin(double limit, bool inclusive, bool active) = 0;
    virtual void SetMax(double limit, bool inclusive, bool active) = 0;
    // True when the bound control holds a valid value within the limits; report tells the user why not.
    virtual bool IsValid(bool report) = 0;
    virtual bool IsListValid(bool report) = 0;
    // fromControl true (-1): control into value; false (0): value into control.
    virtual void Sync(bool fromControl) = 0;
    // Numbers of a blank-separated list as a list value (index from 0); last is -1 for an empty list.
    virtual void SplitNumbers(const std::string& text, Variant& numbers, std::int16_t& last) = 0;
};

// What ParamList and ParamSet share: parameters registered under ids.
class ParamCollection {
public:
    virtual ~ParamCollection() = default;
    // Host-side access for storing, templates and last-used values.
    virtual std::vector<std::int16_t> Ids() = 0;
    virtual std::shared_ptr<ParamCtrl> Item(std::int16_t id) = 0;
};

class DefaultsServer;

class ParamList : public ParamCollection {
public:
    virtual void Bind(const std::shared_ptr<ParamCtrl>& param, QWidget* control, const Variant& defaultValue,
                      const std::string& unitLabel, std::int16_t id, bool flag1, bool flag2,
                      std::int16_t decimals, bool lastFlag) = 0;
    virtual void SetDefaults(const std::shared_ptr<DefaultsServer>& defaults, bool modify) = 0;
    // fromControls false (0): values into controls; true (-1): controls into values.
    virtual void Transfer(bool fromControls) = 0;
    virtual bool ValidateAll(bool report) = 0;
};

class ParamSet : public ParamCollection {
public:
    virtual void Add(const std::shared_ptr<ParamCtrl>& param, const Variant& defaultValue,
                     const std::string& unitLabel, std::int16_t id) = 0;
};

// Last-used values and object settings of one macro, per user.
class DefaultsServer {
public:
    virtual ~DefaultsServer() = default;
    virtual void Init(const std::string& macroKey, std::int32_t version,
                      const std::shared_ptr<ModelServer>& modelServer) = 0;
    virtual bool DefaultsExist() = 0;
    virtual void SaveParams(const std::shared_ptr<ParamList>& params) = 0;
    virtual void SaveObject(const std::shared_ptr<BoltSelector>& object, std::int32_t slot) = 0;
    virtual void LoadObject(const std::shared_ptr<BoltSelector>& object, std::int32_t slot) = 0;
};

// One open / closed flag shared by a dialog and the template manager.
class EventGate {
public:
    virtual ~EventGate() = default;
    virtual bool Open() = 0;
    virtual void Open(bool open) = 0;
};

} // namespace host
