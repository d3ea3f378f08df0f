// The staircase's stored values as the host knows them: name, control, kind and the limits its dialogs apply.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wb {

// The macro whose values these are; other macros' values are not judged here.
inline constexpr const char* kStaircaseMacroKey = "StrHelko#StrHelko";

enum class ValueKind {
    Number,      // a finite number
    Count,       // a whole number from 0 to 32767 (the dialog's whole-number controls)
    Text,        // any single value (names, codes)
    NumberList,  // numbers separated by blanks
};

// What a catalogue must hold for the value to be built.
enum class CatalogueUse { None, Profile, StepDatabase, Step };

struct ValueLimit {
    double value = 0;
    bool inclusive = true;
};

// A stored parameter (its row of the staircase's table) with what the host requires of its value.
struct StaircaseValue {
    std::int32_t id;
    std::string name;     // for the person: "railing height"
    std::string control;  // the control that shows it: "txtRailingHeight", "FrmRailing.txtPlateLength"
    ValueKind kind;
    bool required;        // a staircase cannot be rebuilt from its default (no step, no tube)
    bool length;          // in the document's length unit, so within the model's range
    int decimalsMetric, decimalsImperial;  // decimals the control shows; -1: shown as typed
    std::optional<ValueLimit> min, maxMetric, maxImperial;
    CatalogueUse catalogue = CatalogueUse::None;
    std::int32_t onlyWith = 0;  // the switch (40, 45, 48) without which the catalogue entry is not used
};

const std::vector<StaircaseValue>& StaircaseValues();
const StaircaseValue* FindStaircaseValue(std::int32_t id);

// "parameter 55 (railing height, txtRailingHeight)"
std::string ValueName(const StaircaseValue& value);

// Why a number breaks what the dialog accepts for the value, in the document's units: its type, the model's
// range, its limits, and its limits once shown with the control's decimals (0.4 mm shows as 0 and is read back
// so); empty when it keeps them.
std::string NumberProblem(const StaircaseValue& value, double number, UnitSystem units);

// Why the text stored or saved for the value cannot be used; empty when it can.
std::string TextProblem(const StaircaseValue& value, const std::string& text, UnitSystem units);

// What ties values together: the level difference must be above 0 and the central tube must have a length.
// `number` gives a value by id (none when it is not known). Each problem names the control it is reported against.
struct JointProblem {
    const char* control;
    std::string text;
};
std::vector<JointProblem> JointProblems(const std::function<std::optional<double>(std::int32_t)>& number,
                                        UnitSystem units);

} // namespace wb
