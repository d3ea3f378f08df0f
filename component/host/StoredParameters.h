// The staircase's stored parameters, one row each: the number a value is stored and bound under, its member and
// control, what it means, its unit kind and its defaults in both unit systems. Component and host read them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace host::params {

// The numbers values are stored under. The staircase's own run from 1 to 61, its railing connection's from 100
// to 114; 38, 39, 57, 58 and 101 were never used. Named after the member without "ct"; the railing connection's
// carry "Conn" (three of its members share a name with the staircase's).
enum ParamId : std::int16_t {
    kUpperPointOffset = 1,
    kLowerPointOffset = 2,
    kInfLevelDiff = 3,
    kConstTubeExt = 4,
    kInfStrCaseDiam = 5,
    kDirRight = 6,
    kDirLeft = 7,
    kConstTubeProf = 8,
    kConstTubeFam = 9,
    kConstTubeMat = 10,
    kOffsetX = 11,  // along the staircase's local y axis: the dialog's X (see the table)
    kOffsetY = 12,  // along the local z axis: the dialog's Y
    kStepDatabase = 13,
    kStepName = 14,
    kStepFam = 15,
    kInfStepRadius = 16,
    kInfStepAngle = 17,
    kStepNumber = 18,
    kBaseAngleFirstStep = 19,
    kInfStepsLevelDiff = 20,
    kStepsAngleDiff = 21,
    kBaseAngleLastStep = 22,
    kNumOfCoils = 23,
    kSumTotRotAng = 24,
    kLock1 = 25,
    kLock2 = 26,
    kLock3 = 27,
    kBasePlateWidth = 28,
    kHolesGaugeHor = 29,
    kBasePlateHeight = 30,
    kHolesGaugeVer = 31,
    kWeldThick = 32,
    kWeldType = 33,
    kBasePlateHolesDiam = 34,
    kBasePlateThick = 35,
    kBasePlateMat = 36,
    kGenBasePlate = 37,
    kGenRailing = 40,
    kPostsProfile = 41,
    kPostsFamily = 42,
    kHandrailProfile = 43,
    kHandrailFamily = 44,
    kMiddleRail = 45,
    kMiddleRailProfile = 46,
    kMiddleRailFamily = 47,
    kLowerRail = 48,
    kLowerRailProfile = 49,
    kLowerRailFamily = 50,
    kLevLastStep = 51,
    kPostsNumSteps = 52,
    kPostsNumStepsFirst = 53,
    kPostLast = 54,
    kRailingHeight = 55,
    kRailDists = 56,
    kRailingMat = 59,
    kHandrailPostWeldTh = 60,
    kRailLowDist = 61,
    kConnPlateThick = 100,
    kConnPlateMat = 102,
    kConnUpperPointOffset = 103,
    kConnPlateHeight = 104,
    kConnBoltsLoc = 105,
    kConnPostExt = 106,
    kConnBoltsDist = 107,
    kConnPlateLength = 108,
    kConnWeldThick = 109,
    kConnWeldType = 110,
    kConnHolesDiam = 111,
    kConnRailingBoltsDiam = 112,
    kConnRailingBoltsGrade = 113,
    kConnRailingBoltParam = 114,
};

// What a value measures. Lengths and thicknesses are in the document's unit (mm or in); a thickness is a length
// shown with the thickness decimals (plates, bolts, holes). Angles are in degrees.
enum class UnitKind {
    Length,
    Thickness,
    LengthList,  // lengths separated by blanks (the rail distances)
    Angle,
    Count,       // a whole number
    Number,      // a plain number (the number of coils)
    Switch,      // -1 on, 0 off
    Text,        // a name or a code; no unit
};

// The unit label a value is bound and stored with: "mm" or "in" by the unit system, "***" for no length unit,
// or empty (the post counts and the extra post, as the dialog always had them).
enum class Label { Unit, None, Blank };

// Decimals the dialog shows: the command's length decimals (0 mm, 2 in), those plus 2, its thickness decimals
// (0 mm, 4 in), a fixed number in both systems, or none (the value is not shown as a number).
enum class Decimals { None, Length, LengthPlus2, Thickness, Fixed };

// The value type the dialog gives the parameter once bound: text (8) or whole number (2); or none.
enum class ValueType { None, Text, WholeNumber };

// The dialog whose control shows the value.
enum class Form { Staircase, RailingConnection };

struct Default {
    enum class Kind { Number, Text, LevelDifference } kind = Kind::Number;
    double number = 0;
    std::string_view text;
};
constexpr Default Num(double n) { return {Default::Kind::Number, n, {}}; }
constexpr Default Text(std::string_view t) { return {Default::Kind::Text, 0, t}; }
constexpr Default On() { return Num(-1); }
constexpr Default Off() { return Num(0); }
// The level difference of the picked points, worked out when the parameter is filled.
constexpr Default LevelDifference() { return {Default::Kind::LevelDifference, 0, {}}; }

struct StoredParameter {
    ParamId id;
    Form form;
    std::string_view member;   // the parameter object's name in the component: "ctStepNumber"
    std::string_view control;  // the control of its dialog that shows it: "txtStepNumber"
    std::string_view title;    // a few words for a person, as messages name it: "number of steps"
    std::string_view name;     // one word for other programs' property sets: "StepNumber"
    std::string_view meaning;  // what it is, a line for a tooltip
    UnitKind unit;
    Label label;
    Decimals decimals;
    std::int8_t fixedDecimals;  // with Decimals::Fixed
    ValueType valueType;
    bool listCode;  // the control lists the host's weld types and the value is the chosen entry's code
    Default metric, imperial;
};

namespace detail {
using U = UnitKind;
using L = Label;
using D = Decimals;
using V = ValueType;
using F = Form;
constexpr Default kEmpty = Text("");

inline constexpr StoredParameter kTable[] = {
    // clang-format off
    // number, dialog, member, control, / words, name, / meaning, / unit kind, label, decimals, fixed decimals,
    // value type, list code, defaults metric and imperial
    // The staircase (FrmHelko).
    {kUpperPointOffset, F::Staircase, "ctUpperPointOffset", "txtUpperPointOffset",
     "upper point offset", "UpperPointOffset",
     "height of the upper level above the upper picked point",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kLowerPointOffset, F::Staircase, "ctLowerPointOffset", "txtLowerPointOffset",
     "lower point offset", "LowerPointOffset",
     "height of the lower level above the lower picked point",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kInfLevelDiff, F::Staircase, "ctInfLevelDiff", "txtInfLevelDiff", "level difference", "LevelDifference",
     "level difference between the lower and the upper level (shown, worked out)",
     U::Length, L::Unit, D::Length, 0, V::None, false, LevelDifference(), LevelDifference()},
    {kConstTubeExt, F::Staircase, "ctConstTubeExt", "txtConstTubeExt", "tube extension", "CentralTubeExtension",
     "length of the central tube above the upper level",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(1200), Num(48)},
    {kInfStrCaseDiam, F::Staircase, "ctInfStrCaseDiam", "txtInfStrCaseDiam", "stair diameter", "StaircaseDiameter",
     "diameter of the staircase, twice the step radius (shown, worked out)",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kDirRight, F::Staircase, "ctDirRight", "optDirRight", "turning right", "TurnsRight",
     "the stair turns right",
     U::Switch, L::None, D::None, 0, V::Text, false, On(), On()},
    {kDirLeft, F::Staircase, "ctDirLeft", "optDirLeft", "turning left", "TurnsLeft",
     "the stair turns left",
     U::Switch, L::None, D::None, 0, V::Text, false, Off(), Off()},
    {kConstTubeProf, F::Staircase, "ctConstTubeProf", "cboConstTubeProf", "central tube profile", "CentralTubeProfile",
     "profile of the central tube",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kConstTubeFam, F::Staircase, "ctConstTubeFam", "cboConstTubeFam", "central tube family", "CentralTubeFamily",
     "family of the central tube",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kConstTubeMat, F::Staircase, "ctConstTubeMat", "cboConstTubeMat", "central tube material", "CentralTubeMaterial",
     "material of the central tube",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    // The dialog's X and Y are the plan's axes, which are the staircase's local y and z (its x is the stair axis).
    {kOffsetX, F::Staircase, "ctOffsetX", "txtOffsetX", "axis offset y", "AxisOffsetY",
     "offset of the stair axis from the lower picked point along the local y axis (the dialog's X)",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kOffsetY, F::Staircase, "ctOffsetY", "txtOffsetY", "axis offset z", "AxisOffsetZ",
     "offset of the stair axis from the lower picked point along the local z axis (the dialog's Y)",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kStepDatabase, F::Staircase, "ctStepDatabase", "cboStepDatabase", "step database", "StepDatabase",
     "step database, by its description",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kStepName, F::Staircase, "ctStepName", "cboStepName", "step", "StepName",
     "the step's name in that database",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kStepFam, F::Staircase, "ctStepFam", "cboStepFam", "step family", "StepFamily",
     "family given to the steps",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kInfStepRadius, F::Staircase, "ctInfStepRadius", "txtInfStepRadius", "step radius", "StepRadius",
     "radius of the step (shown, from the step database)",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kInfStepAngle, F::Staircase, "ctInfStepAngle", "txtInfStepAngle", "step angle", "StepAngle",
     "angle one step covers (shown, from the step database)",
     U::Angle, L::None, D::Fixed, 1, V::None, false, Num(0), Num(0)},
    {kStepNumber, F::Staircase, "ctStepNumber", "txtStepNumber", "number of steps", "StepNumber",
     "number of steps",
     U::Count, L::None, D::None, 0, V::WholeNumber, false, Num(0), Num(0)},
    {kBaseAngleFirstStep, F::Staircase, "ctBaseAngleFirstStep", "cboBaseAngleFirstStep",
     "base angle of the first step", "BaseAngleFirstStep",
     "base angle of the first step",
     U::Angle, L::None, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kInfStepsLevelDiff, F::Staircase, "ctInfStepsLevelDiff", "txtInfStepsLevelDiff",
     "rise per step", "RiseBetweenSteps",
     "rise from step to step",
     U::Length, L::Unit, D::LengthPlus2, 0, V::None, false, Num(200), Num(8)},
    {kStepsAngleDiff, F::Staircase, "ctStepsAngleDiff", "txtStepsAngleDiff", "angle between steps", "AngleBetweenSteps",
     "angle between consecutive steps",
     U::Angle, L::None, D::Fixed, 2, V::None, false, Num(0), Num(0)},
    {kBaseAngleLastStep, F::Staircase, "ctBaseAngleLastStep", "cboBaseAngleLastStep",
     "base angle of the last step", "BaseAngleLastStep",
     "base angle of the last step",
     U::Angle, L::None, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kNumOfCoils, F::Staircase, "ctNumOfCoils", "txtNumOfCoils", "number of coils", "NumberOfCoils",
     "total rotation divided by 360",
     U::Number, L::None, D::Fixed, 2, V::None, false, Num(0), Num(0)},
    {kSumTotRotAng, F::Staircase, "ctSumTotRotAng", "txtSumTotRotAng", "total rotation", "TotalRotationAngle",
     "total rotation of the stair",
     U::Angle, L::None, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kLock1, F::Staircase, "ctLock1", "chkLock1", "lock 1", "Lock1",
     "the last base angle may change when the others are edited",
     U::Switch, L::None, D::None, 0, V::Text, false, Off(), Off()},
    {kLock2, F::Staircase, "ctLock2", "chkLock2", "lock 2", "Lock2",
     "the angle between steps may change when the others are edited",
     U::Switch, L::None, D::None, 0, V::Text, false, On(), On()},
    {kLock3, F::Staircase, "ctLock3", "chkLock3", "lock 3", "Lock3",
     "the first base angle may change when the others are edited",
     U::Switch, L::None, D::None, 0, V::Text, false, Off(), Off()},
    {kBasePlateWidth, F::Staircase, "ctBasePlateWidth", "txtBasePlateWidth", "base plate width", "BasePlateWidth",
     "base plate width",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(350), Num(14)},
    {kHolesGaugeHor, F::Staircase, "ctHolesGaugeHor", "txtHolesGaugeHor",
     "horizontal hole gauge", "BasePlateHolesGaugeHorizontal",
     "horizontal hole gauge of the base plate",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(280), Num(11)},
    {kBasePlateHeight, F::Staircase, "ctBasePlateHeight", "txtBasePlateHeight", "base plate height", "BasePlateHeight",
     "base plate height (its second plan dimension)",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(350), Num(14)},
    {kHolesGaugeVer, F::Staircase, "ctHolesGaugeVer", "txtHolesGaugeVer",
     "vertical hole gauge", "BasePlateHolesGaugeVertical",
     "vertical hole gauge of the base plate",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(280), Num(11)},
    {kWeldThick, F::Staircase, "ctWeldThick", "txtWeldThick", "weld thickness", "BasePlateWeldThickness",
     "thickness of the weld between tube and base plate",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(4), Num(0.2)},
    {kWeldType, F::Staircase, "ctWeldType", "cboWeldType", "weld type", "BasePlateWeldType",
     "type of the weld between tube and base plate, as the weld type's code",
     U::Text, L::None, D::None, 0, V::Text, true, Text("0"), Text("0")},
    {kBasePlateHolesDiam, F::Staircase, "ctBasePlateHolesDiam", "txtBasePlateHolesDiam",
     "base plate hole diameter", "BasePlateHolesDiameter",
     "diameter of the holes in the base plate",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(18), Num(0.7)},
    {kBasePlateThick, F::Staircase, "ctBasePlateThick", "cboBasePlateThick",
     "base plate thickness", "BasePlateThickness",
     "base plate thickness",
     U::Thickness, L::Unit, D::Thickness, 0, V::None, false, Num(10), Num(0.5)},
    {kBasePlateMat, F::Staircase, "ctBasePlateMat", "cboBasePlateMat", "base plate material", "BasePlateMaterial",
     "material of the base plate",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kGenBasePlate, F::Staircase, "ctGenBasePlate", "chkGenBasePlate", "base plate", "GenerateBasePlate",
     "generate the base plate",
     U::Switch, L::None, D::None, 0, V::Text, false, On(), On()},
    {kGenRailing, F::Staircase, "ctGenRailing", "chkGenRailing", "railing", "GenerateRailing",
     "generate the railing",
     U::Switch, L::None, D::None, 0, V::Text, false, Off(), Off()},
    {kPostsProfile, F::Staircase, "ctPostsProfile", "cboPostsProfile", "post profile", "PostsProfile",
     "profile of the posts",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kPostsFamily, F::Staircase, "ctPostsFamily", "cboPostsFamily", "post family", "PostsFamily",
     "family of the posts",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kHandrailProfile, F::Staircase, "ctHandrailProfile", "cboHandrailProfile", "handrail profile", "HandrailProfile",
     "profile of the handrail",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kHandrailFamily, F::Staircase, "ctHandrailFamily", "cboHandrailFamily", "handrail family", "HandrailFamily",
     "family of the handrail",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kMiddleRail, F::Staircase, "ctMiddleRail", "chkMiddleRail", "middle rail", "MiddleRail",
     "generate middle rails",
     U::Switch, L::None, D::None, 0, V::Text, false, Off(), Off()},
    {kMiddleRailProfile, F::Staircase, "ctMiddleRailProfile", "cboMiddleRailProfile",
     "middle rail profile", "MiddleRailProfile",
     "profile of the middle rails",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kMiddleRailFamily, F::Staircase, "ctMiddleRailFamily", "cboMiddleRailFamily",
     "middle rail family", "MiddleRailFamily",
     "family of the middle rails",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kLowerRail, F::Staircase, "ctLowerRail", "chkLowerRail", "lower rail", "LowerRail",
     "generate the lower rail",
     U::Switch, L::None, D::None, 0, V::Text, false, On(), On()},
    {kLowerRailProfile, F::Staircase, "ctLowerRailProfile", "cboLowerRailProfile",
     "lower rail profile", "LowerRailProfile",
     "profile of the lower rail",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kLowerRailFamily, F::Staircase, "ctLowerRailFamily", "cboLowerRailFamily", "lower rail family", "LowerRailFamily",
     "family of the lower rail",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kLevLastStep, F::Staircase, "ctLevLastStep", "chkLevLastStep",
     "last step on the upper level", "LastStepOnUpperLevel",
     "the last step lies at the upper level",
     U::Switch, L::None, D::None, 0, V::Text, false, On(), On()},
    {kPostsNumSteps, F::Staircase, "ctPostsNumSteps", "txtPostsNumSteps", "steps between posts", "PostEveryNSteps",
     "a post every this many steps",
     U::Count, L::Blank, D::Fixed, 0, V::WholeNumber, false, Num(4), Num(4)},
    {kPostsNumStepsFirst, F::Staircase, "ctPostsNumStepsFirst", "txtPostsNumStepsFirst",
     "steps before the first post", "StepsToFirstPost",
     "steps before the first post",
     U::Count, L::Blank, D::Fixed, 0, V::WholeNumber, false, Num(0), Num(0)},
    {kPostLast, F::Staircase, "ctPostLast", "chkPostLast", "post on the last step", "AdditionalLastPost",
     "an extra post at the end of the railing",
     U::Switch, L::Blank, D::None, 0, V::Text, false, Off(), Off()},
    {kRailingHeight, F::Staircase, "ctRailingHeight", "txtRailingHeight", "railing height", "RailingHeight",
     "height of the railing",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(1200), Num(48)},
    {kRailDists, F::Staircase, "ctRailDists", "txtRailDists", "rail distances", "RailDistances",
     "distances between the rails, lengths separated by blanks",
     U::LengthList, L::Unit, D::None, 0, V::None, false, Text("500 500"), Text("20 20")},
    {kRailingMat, F::Staircase, "ctRailingMat", "cboRailingMat", "railing material", "RailingMaterial",
     "material of the railing",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kHandrailPostWeldTh, F::Staircase, "ctHandrailPostWeldTh", "txtHandrailPostWeldTh",
     "handrail weld thickness", "HandrailPostWeldThickness",
     "thickness of the welds between handrail and posts",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(3), Num(0.15)},
    {kRailLowDist, F::Staircase, "ctRailLowDist", "txtRailLowDist", "lowest rail distance", "LowestRailDistance",
     "height of the lowest rail above the stair line",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(200), Num(8)},
    // The railing connection (FrmRailing): a plate per post, welded to the post and bolted to its step.
    {kConnPlateThick, F::RailingConnection, "ctPlateThick", "cboPlateThick",
     "connection plate thickness", "ConnectionPlateThickness",
     "thickness of the connection plates, also the gap between step and post",
     U::Thickness, L::Unit, D::Thickness, 0, V::None, false, Num(10), Num(0.5)},
    {kConnPlateMat, F::RailingConnection, "ctPlateMat", "cboPlateMat",
     "connection plate material", "ConnectionPlateMaterial",
     "material of the connection plates",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    {kConnUpperPointOffset, F::RailingConnection, "ctUpperPointOffset", "txtUpperPointOffset",
     "connection plate offset", "ConnectionUpperPointOffset",
     "depth of the plate's upper edge below the step top",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(0), Num(0)},
    {kConnPlateHeight, F::RailingConnection, "ctPlateHeight", "txtPlateHeight",
     "connection plate height", "ConnectionPlateHeight",
     "height of the connection plates",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(50), Num(2)},
    {kConnBoltsLoc, F::RailingConnection, "ctBoltsLoc", "txtBoltsLoc", "bolt location", "ConnectionBoltsLocation",
     "depth of the bolts below the plate's upper edge",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(25), Num(1)},
    {kConnPostExt, F::RailingConnection, "ctPostExt", "txtPostExt", "post extension", "PostExtension",
     "length by which the post reaches below the plate's upper edge",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(50), Num(2)},
    {kConnBoltsDist, F::RailingConnection, "ctBoltsDist", "txtBoltsDist", "bolt distance", "ConnectionBoltsDistance",
     "distance between the two bolts of a plate",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(100), Num(4)},
    {kConnPlateLength, F::RailingConnection, "ctPlateLength", "txtPlateLength",
     "connection plate length", "ConnectionPlateLength",
     "length of the connection plates along the step edge",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(150), Num(6)},
    {kConnWeldThick, F::RailingConnection, "ctWeldThick", "txtWeldThick",
     "connection weld thickness", "ConnectionWeldThickness",
     "thickness of the plate-to-post welds",
     U::Length, L::Unit, D::Length, 0, V::None, false, Num(3), Num(0.15)},
    {kConnWeldType, F::RailingConnection, "ctWeldType", "cboWeldType", "connection weld type", "ConnectionWeldType",
     "type of the plate-to-post welds, as the weld type's code",
     U::Text, L::None, D::None, 0, V::Text, true, Text("0"), Text("0")},
    {kConnHolesDiam, F::RailingConnection, "ctHolesDiam", "txtHolesDiam",
     "connection hole diameter", "ConnectionHolesDiameter",
     "diameter of the holes for the railing bolts, never less than the bolts'",
     U::Thickness, L::Unit, D::Thickness, 0, V::None, false, Num(18), Num(0.5625)},
    {kConnRailingBoltsDiam, F::RailingConnection, "ctRailingBoltsDiam", "cboBoltsDiam",
     "railing bolt diameter", "RailingBoltsDiameter",
     "diameter of the railing bolts",
     U::Thickness, L::Unit, D::Thickness, 0, V::None, false, Num(16), Num(0.5)},
    {kConnRailingBoltsGrade, F::RailingConnection, "ctRailingBoltsGrade", "cboBoltsGrade",
     "railing bolt grade", "RailingBoltsGrade",
     "grade of the railing bolts",
     U::Text, L::None, D::None, 0, V::Text, false, Text("4.6"), Text("4.6")},
    {kConnRailingBoltParam, F::RailingConnection, "ctRailingBoltParam", "txtBoltParam",
     "railing bolt settings", "RailingBoltParameter",
     "the railing bolts' further settings, as the model server describes the last bolt group",
     U::Text, L::None, D::None, 0, V::Text, false, kEmpty, kEmpty},
    // clang-format on
};
} // namespace detail

// In number order, which is also the order the component creates, binds and fills its parameters in.
inline constexpr const auto& kStoredParameters = detail::kTable;

// The row of a stored number; null for a number no staircase stores.
constexpr const StoredParameter* FindParameter(std::int32_t number) {
    for (const auto& p : kStoredParameters)
        if (p.id == number) return &p;
    return nullptr;
}

// The row of a control as `--set` names it: "txtStepNumber", or "FrmRailing.txtPlateHeight" for the railing
// connection dialog; null when no stored value is shown there.
constexpr const StoredParameter* FindControl(std::string_view control) {
    constexpr std::string_view railing = "FrmRailing.";
    const bool inRailing = control.substr(0, railing.size()) == railing;
    if (inRailing) control.remove_prefix(railing.size());
    for (const auto& p : kStoredParameters)
        if (p.control == control && (p.form == Form::RailingConnection) == inRailing) return &p;
    return nullptr;
}

// The dialog's name: "FrmHelko" or "FrmRailing".
constexpr std::string_view FormName(Form form) { return form == Form::Staircase ? "FrmHelko" : "FrmRailing"; }

// The control as `--set` names it (see FindControl).
inline std::string QualifiedControl(const StoredParameter& p) {
    std::string name = p.form == Form::RailingConnection ? "FrmRailing." : "";
    return name.append(p.control);
}

// The unit label the value is bound with in that unit system: "mm", "in", "***" or "".
constexpr std::string_view UnitLabel(const StoredParameter& p, bool metric) {
    switch (p.label) {
    case Label::Unit: return metric ? "mm" : "in";
    case Label::None: return "***";
    case Label::Blank: return "";
    }
    return "***";
}

// The unit a person reads beside the value: "mm" or "in" for lengths, "°" for angles, empty otherwise.
constexpr std::string_view DisplayUnit(const StoredParameter& p, bool metric) {
    switch (p.unit) {
    case UnitKind::Length:
    case UnitKind::Thickness:
    case UnitKind::LengthList: return metric ? "mm" : "in";
    case UnitKind::Angle: return "\u00b0";
    default: return "";
    }
}

// Decimals the dialog shows in that unit system; -1 when the value is not shown as a number.
constexpr int ShownDecimals(const StoredParameter& p, bool metric) {
    switch (p.decimals) {
    case Decimals::None: return -1;
    case Decimals::Length: return metric ? 0 : 2;
    case Decimals::LengthPlus2: return metric ? 2 : 4;
    case Decimals::Thickness: return metric ? 0 : 4;
    case Decimals::Fixed: return p.fixedDecimals;
    }
    return -1;
}

constexpr const Default& DefaultFor(const StoredParameter& p, bool metric) { return metric ? p.metric : p.imperial; }

// The table is in number order and names every number once.
constexpr bool InNumberOrder() {
    for (std::size_t i = 1; i < std::size(kStoredParameters); ++i)
        if (kStoredParameters[i - 1].id >= kStoredParameters[i].id) return false;
    return true;
}
static_assert(InNumberOrder());
static_assert(std::size(kStoredParameters) == 57 + 14);
static_assert(FindParameter(kStepNumber)->control == "txtStepNumber");
static_assert(FindControl("FrmRailing.txtUpperPointOffset")->id == kConnUpperPointOffset);
static_assert(FindControl("txtUpperPointOffset")->id == kUpperPointOffset);

} // namespace host::params
