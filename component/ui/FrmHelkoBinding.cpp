// Binding of the staircase parameters to the dialog's controls, for metric or imperial units.
#include "component/ui/FrmHelkoDialog.h"

#include "component/ui/ParamAccess.h"

namespace helko::ui {
namespace {

enum class Unit { Length, None, Blank };  // "mm"/"in", "***", ""
enum class Dec { None, Len, LenPlus2, Thick, Fixed };

struct Row {
    std::int16_t id;
    HkParam param;
    QWidget* control;
    Unit unit;
    host::Variant metric, imperial;
    Dec decimals;
    std::int16_t fixed = 0;  // decimals when Dec::Fixed
    bool last = false;
};

std::int16_t Decimals(const Row& row) {
    const auto& st = State();
    switch (row.decimals) {
    case Dec::None: return -1;
    case Dec::Len: return st.iLenDec;
    case Dec::LenPlus2: return static_cast<std::int16_t>(st.iLenDec + 2);
    case Dec::Thick: return st.iThickDec;
    case Dec::Fixed: return row.fixed;
    }
    return -1;
}

void SetType(HkParam p, std::int32_t type) { Try([&] { P(p).ValueType(type); }); }
void Min(HkParam p, double limit, bool inclusive) { Try([&] { P(p).SetMin(limit, inclusive, true); }); }
void Max(HkParam p, double limit, bool inclusive) { Try([&] { P(p).SetMax(limit, inclusive, true); }); }

} // namespace

void FrmHelkoDialog::BindControlsMetric() { BindControls(true); }

void FrmHelkoDialog::BindControlsImperial() { BindControls(false); }

void FrmHelkoDialog::BindControls(bool metric) {
    using H = ClHelko;
    const host::Variant empty = std::string();
    const host::Variant on = host::Variant::Switch(true), off = host::Variant::Switch(false);
    host::Variant levelDiff;
    Try([&] {
        std::int16_t fromDialog = 0;
        levelDiff = Hk().CalLevDiff(fromDialog);
    });

    const Row rows[] = {
        {1, &H::ctUpperPointOffset, ui.txtUpperPointOffset, Unit::Length, 0, 0, Dec::Len, 0, true},
        {2, &H::ctLowerPointOffset, ui.txtLowerPointOffset, Unit::Length, 0, 0, Dec::Len, 0, true},
        {3, &H::ctInfLevelDiff, ui.txtInfLevelDiff, Unit::Length, levelDiff, levelDiff, Dec::Len, 0, true},
        {4, &H::ctConstTubeExt, ui.txtConstTubeExt, Unit::Length, 1200, 48, Dec::Len, 0, true},
        {5, &H::ctInfStrCaseDiam, ui.txtInfStrCaseDiam, Unit::Length, 0, 0, Dec::Len, 0, true},
        {6, &H::ctDirRight, ui.optDirRight, Unit::None, on, on, Dec::None, 0, true},
        {7, &H::ctDirLeft, ui.optDirLeft, Unit::None, off, off, Dec::None, 0, true},
        {8, &H::ctConstTubeProf, ui.cboConstTubeProf, Unit::None, empty, empty, Dec::None},
        {9, &H::ctConstTubeFam, ui.cboConstTubeFam, Unit::None, empty, empty, Dec::None},
        {10, &H::ctConstTubeMat, ui.cboConstTubeMat, Unit::None, empty, empty, Dec::None},
        {11, &H::ctOffsetX, ui.txtOffsetX, Unit::Length, 0, 0, Dec::Len, 0, true},
        {12, &H::ctOffsetY, ui.txtOffsetY, Unit::Length, 0, 0, Dec::Len, 0, true},
        {13, &H::ctStepDatabase, ui.cboStepDatabase, Unit::None, empty, empty, Dec::None},
        {14, &H::ctStepName, ui.cboStepName, Unit::None, empty, empty, Dec::None},
        {15, &H::ctStepFam, ui.cboStepFam, Unit::None, empty, empty, Dec::None},
        {16, &H::ctInfStepRadius, ui.txtInfStepRadius, Unit::Length, 0, 0, Dec::Len, 0, true},
        {17, &H::ctInfStepAngle, ui.txtInfStepAngle, Unit::None, 0, 0, Dec::Fixed, 1},
        {18, &H::ctStepNumber, ui.txtStepNumber, Unit::None, 0, 0, Dec::None},
        {19, &H::ctBaseAngleFirstStep, ui.cboBaseAngleFirstStep, Unit::None, 0, 0, Dec::Len},
        {20, &H::ctInfStepsLevelDiff, ui.txtInfStepsLevelDiff, Unit::Length, 200, 8, Dec::LenPlus2, 0, true},
        {21, &H::ctStepsAngleDiff, ui.txtStepsAngleDiff, Unit::None, 0, 0, Dec::Fixed, 2},
        {22, &H::ctBaseAngleLastStep, ui.cboBaseAngleLastStep, Unit::None, 0, 0, Dec::Len},
        {23, &H::ctNumOfCoils, ui.txtNumOfCoils, Unit::None, 0, 0, Dec::Fixed, 2},
        {24, &H::ctSumTotRotAng, ui.txtSumTotRotAng, Unit::None, 0, 0, Dec::Len},
        {25, &H::ctLock1, ui.chkLock1, Unit::None, off, off, Dec::None, 0, true},
        {26, &H::ctLock2, ui.chkLock2, Unit::None, on, on, Dec::None, 0, true},
        {27, &H::ctLock3, ui.chkLock3, Unit::None, off, off, Dec::None, 0, true},
        {28, &H::ctBasePlateWidth, ui.txtBasePlateWidth, Unit::Length, 350, 14, Dec::Len, 0, true},
        {29, &H::ctHolesGaugeHor, ui.txtHolesGaugeHor, Unit::Length, 280, 11, Dec::Len, 0, true},
        {30, &H::ctBasePlateHeight, ui.txtBasePlateHeight, Unit::Length, 350, 14, Dec::Len, 0, true},
        {31, &H::ctHolesGaugeVer, ui.txtHolesGaugeVer, Unit::Length, 280, 11, Dec::Len, 0, true},
        {32, &H::ctWeldThick, ui.txtWeldThick, Unit::Length, 4, 0.2, Dec::Len, 0, true},
        {33, &H::ctWeldType, ui.cboWeldType, Unit::None, "0", "0", Dec::None},
        {34, &H::ctBasePlateHolesDiam, ui.txtBasePlateHolesDiam, Unit::Length, 18, 0.7, Dec::Len, 0, true},
        {35, &H::ctBasePlateThick, ui.cboBasePlateThick, Unit::Length, 10, 0.5, Dec::Thick, 0, true},
        {36, &H::ctBasePlateMat, ui.cboBasePlateMat, Unit::None, empty, empty, Dec::None},
        {37, &H::ctGenBasePlate, ui.chkGenBasePlate, Unit::None, on, on, Dec::None, 0, true},
        {40, &H::ctGenRailing, ui.chkGenRailing, Unit::None, off, off, Dec::None, 0, true},
        {41, &H::ctPostsProfile, ui.cboPostsProfile, Unit::None, empty, empty, Dec::None},
        {42, &H::ctPostsFamily, ui.cboPostsFamily, Unit::None, empty, empty, Dec::None},
        {43, &H::ctHandrailProfile, ui.cboHandrailProfile, Unit::None, empty, empty, Dec::None},
        {44, &H::ctHandrailFamily, ui.cboHandrailFamily, Unit::None, empty, empty, Dec::None},
        {45, &H::ctMiddleRail, ui.chkMiddleRail, Unit::None, off, off, Dec::None, 0, true},
        {46, &H::ctMiddleRailProfile, ui.cboMiddleRailProfile, Unit::None, empty, empty, Dec::None},
        {47, &H::ctMiddleRailFamily, ui.cboMiddleRailFamily, Unit::None, empty, empty, Dec::None},
        {48, &H::ctLowerRail, ui.chkLowerRail, Unit::None, on, on, Dec::None, 0, true},
        {49, &H::ctLowerRailProfile, ui.cboLowerRailProfile, Unit::None, empty, empty, Dec::None},
        {50, &H::ctLowerRailFamily, ui.cboLowerRailFamily, Unit::None, empty, empty, Dec::None},
        {51, &H::ctLevLastStep, ui.chkLevLastStep, Unit::None, on, on, Dec::None, 0, true},
        {52, &H::ctPostsNumSteps, ui.txtPostsNumSteps, Unit::Blank, 4, 4, Dec::Fixed, 0},
        {53, &H::ctPostsNumStepsFirst, ui.txtPostsNumStepsFirst, Unit::Blank, 0, 0, Dec::Fixed, 0},
        {54, &H::ctPostLast, ui.chkPostLast, Unit::Blank, off, off, Dec::None, 0, true},
        {55, &H::ctRailingHeight, ui.txtRailingHeight, Unit::Length, 1200, 48, Dec::Len, 0, true},
        {56, &H::ctRailDists, ui.txtRailDists, Unit::Length, "500 500", "20 20", Dec::None, 0, true},
        {59, &H::ctRailingMat, ui.cboRailingMat, Unit::None, empty, empty, Dec::None},
        {60, &H::ctHandrailPostWeldTh, ui.txtHandrailPostWeldTh, Unit::Length, 3, 0.15, Dec::Len, 0, true},
        {61, &H::ctRailLowDist, ui.txtRailLowDist, Unit::Length, 200, 8, Dec::Len, 0, true},
    };

    for (const Row& row : rows) {
        const std::string unit = row.unit == Unit::Length ? (metric ? "mm" : "in") : row.unit == Unit::None ? "***" : "";
        Try([&] {
            host::Use(Hk().param).Bind(Hk().*row.param, row.control, metric ? row.metric : row.imperial, unit, row.id,
                                       true, false, Decimals(row), row.last);
        });
        switch (row.id) {
        case 6: case 7: case 8: case 9: case 10: case 13: case 14: case 15: case 25: case 26: case 36: case 37:
        case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51:
        case 54: case 59:
            SetType(row.param, host::vtText);
            break;
        case 18:
            SetType(row.param, host::vtWholeNumber);
            break;
        case 27:
            SetType(row.param, host::vtText);
            Min(&H::ctBaseAngleFirstStep, 0, true);
            Max(&H::ctBaseAngleFirstStep, 360, false);
            Min(&H::ctBaseAngleLastStep, 0, true);
            Max(&H::ctBaseAngleLastStep, 360, false);
            Min(&H::ctStepsAngleDiff, 0, false);
            Max(&H::ctStepsAngleDiff, 360, false);
            break;
        case 56:
            Try([&] { P(&H::ctRailDists).NumberListMode(true); });
            break;
        default:
            break;
        }
        if (row.id == 37) {
            for (HkParam p : {&H::ctBasePlateWidth, &H::ctHolesGaugeHor, &H::ctBasePlateHeight, &H::ctHolesGaugeVer,
                              &H::ctWeldThick, &H::ctBasePlateHolesDiam, &H::ctBasePlateThick})
                Min(p, 0, false);
            SetType(&H::ctWeldType, host::vtText);
            Try([&] { host::Use(State().objModelServer).FillWeldTypes(ui.cboWeldType); });
            Try([&] { P(&H::ctWeldType).ItemCodeMode(true); });
        }
    }
    SetType(&H::ctPostsNumSteps, host::vtWholeNumber);
    SetType(&H::ctPostsNumStepsFirst, host::vtWholeNumber);
    // Counted in steps: 0 has its meaning for both, a negative count none.
    Min(&H::ctPostsNumSteps, 0, true);
    Min(&H::ctPostsNumStepsFirst, 0, true);
    Min(&H::ctRailingHeight, 0, false);
    // A railing is something to hold on to: beyond 3 m it is a wall, and an absurd height would be remembered.
    Max(&H::ctRailingHeight, metric ? 3000 : 120, true);
    Min(&H::ctRailLowDist, 0, false);
}

} // namespace helko::ui
