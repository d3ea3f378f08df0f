// The stored parameter ids of the staircase and its railing connections, named as the dialogs' fields.
#include "workbench/exchange/ifc/IfcParameterNames.h"

#include <map>

namespace wb::geometry::ifc {

std::string ParameterName(int id) {
    static const std::map<int, const char*> kNames = {
        {1, "UpperPointOffset"}, {2, "LowerPointOffset"}, {3, "LevelDifference"}, {4, "CentralTubeExtension"},
        {5, "StaircaseDiameter"}, {6, "TurnsRight"}, {7, "TurnsLeft"}, {8, "CentralTubeProfile"},
        {9, "CentralTubeFamily"}, {10, "CentralTubeMaterial"}, {11, "AxisOffsetY"}, {12, "AxisOffsetZ"},
        {13, "StepDatabase"}, {14, "StepName"}, {15, "StepFamily"}, {16, "StepRadius"}, {17, "StepAngle"},
        {18, "StepNumber"}, {19, "BaseAngleFirstStep"}, {20, "RiseBetweenSteps"}, {21, "AngleBetweenSteps"},
        {22, "BaseAngleLastStep"}, {23, "NumberOfCoils"}, {24, "TotalRotationAngle"}, {25, "Lock1"}, {26, "Lock2"},
        {27, "Lock3"}, {28, "BasePlateWidth"}, {29, "BasePlateHolesGaugeHorizontal"}, {30, "BasePlateHeight"},
        {31, "BasePlateHolesGaugeVertical"}, {32, "BasePlateWeldThickness"}, {33, "BasePlateWeldType"},
        {34, "BasePlateHolesDiameter"}, {35, "BasePlateThickness"}, {36, "BasePlateMaterial"},
        {37, "GenerateBasePlate"}, {40, "GenerateRailing"}, {41, "PostsProfile"}, {42, "PostsFamily"},
        {43, "HandrailProfile"}, {44, "HandrailFamily"}, {45, "MiddleRail"}, {46, "MiddleRailProfile"},
        {47, "MiddleRailFamily"}, {48, "LowerRail"}, {49, "LowerRailProfile"}, {50, "LowerRailFamily"},
        {51, "LastStepOnUpperLevel"}, {52, "PostEveryNSteps"}, {53, "StepsToFirstPost"}, {54, "AdditionalLastPost"},
        {55, "RailingHeight"}, {56, "RailDistances"}, {59, "RailingMaterial"}, {60, "HandrailPostWeldThickness"},
        {61, "LowestRailDistance"}, {100, "ConnectionPlateThickness"}, {102, "ConnectionPlateMaterial"},
        {103, "ConnectionUpperPointOffset"}, {104, "ConnectionPlateHeight"}, {105, "ConnectionBoltsLocation"},
        {106, "PostExtension"}, {107, "ConnectionBoltsDistance"}, {108, "ConnectionPlateLength"},
        {109, "ConnectionWeldThickness"}, {110, "ConnectionWeldType"}, {111, "ConnectionHolesDiameter"},
        {112, "RailingBoltsDiameter"}, {113, "RailingBoltsGrade"}, {114, "RailingBoltParameter"},
    };
    const auto it = kNames.find(id);
    return it != kNames.end() ? it->second : "Parameter" + std::to_string(id);
}

} // namespace wb::geometry::ifc
