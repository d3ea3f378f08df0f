// ClHelko: construction and release of the parameter set, the set without a dialog, and the small read-outs.
#include "component/model/ClHelko.h"

#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/railing/ClRailingConnection.h"

using host::Use;
using host::Variant;

namespace helko {
namespace {

enum class Unit { Length, None, Blank };

struct ParamRow {
    std::int16_t id;
    Param ClHelko::*member;
    Variant metricDefault;
    Unit unit;
};

// The parameters in table order: creation, release and the set without a dialog follow it.
const std::vector<ParamRow>& Rows() {
    static const std::vector<ParamRow> rows = {
        {1, &ClHelko::ctUpperPointOffset, 0.0, Unit::Length},
        {2, &ClHelko::ctLowerPointOffset, 0.0, Unit::Length},
        {3, &ClHelko::ctInfLevelDiff, 0.0, Unit::Length},
        {4, &ClHelko::ctConstTubeExt, 1200.0, Unit::Length},
        {5, &ClHelko::ctInfStrCaseDiam, 0.0, Unit::Length},
        {6, &ClHelko::ctDirRight, -1.0, Unit::None},
        {7, &ClHelko::ctDirLeft, 0.0, Unit::None},
        {8, &ClHelko::ctConstTubeProf, "", Unit::None},
        {9, &ClHelko::ctConstTubeFam, "", Unit::None},
        {10, &ClHelko::ctConstTubeMat, "", Unit::None},
        {11, &ClHelko::ctOffsetX, 0.0, Unit::Length},
        {12, &ClHelko::ctOffsetY, 0.0, Unit::Length},
        {13, &ClHelko::ctStepDatabase, "", Unit::None},
        {14, &ClHelko::ctStepName, "", Unit::None},
        {15, &ClHelko::ctStepFam, "", Unit::None},
        {16, &ClHelko::ctInfStepRadius, 0.0, Unit::Length},
        {17, &ClHelko::ctInfStepAngle, 0.0, Unit::None},
        {18, &ClHelko::ctStepNumber, 0.0, Unit::None},
        {19, &ClHelko::ctBaseAngleFirstStep, 0.0, Unit::None},
        {20, &ClHelko::ctInfStepsLevelDiff, 200.0, Unit::Length},
        {21, &ClHelko::ctStepsAngleDiff, 0.0, Unit::None},
        {22, &ClHelko::ctBaseAngleLastStep, 0.0, Unit::None},
        {23, &ClHelko::ctNumOfCoils, 0.0, Unit::None},
        {24, &ClHelko::ctSumTotRotAng, 0.0, Unit::None},
        {25, &ClHelko::ctLock1, 0.0, Unit::None},
        {26, &ClHelko::ctLock2, -1.0, Unit::None},
        {27, &ClHelko::ctLock3, 0.0, Unit::None},
        {28, &ClHelko::ctBasePlateWidth, 350.0, Unit::Length},
        {29, &ClHelko::ctHolesGaugeHor, 280.0, Unit::Length},
        {30, &ClHelko::ctBasePlateHeight, 350.0, Unit::Length},
        {31, &ClHelko::ctHolesGaugeVer, 280.0, Unit::Length},
        {32, &ClHelko::ctWeldThick, 4.0, Unit::Length},
        {33, &ClHelko::ctWeldType, "0", Unit::None},
        {34, &ClHelko::ctBasePlateHolesDiam, 18.0, Unit::Length},
        {35, &ClHelko::ctBasePlateThick, 10.0, Unit::Length},
        {36, &ClHelko::ctBasePlateMat, "", Unit::None},
        {37, &ClHelko::ctGenBasePlate, -1.0, Unit::None},
        {40, &ClHelko::ctGenRailing, 0.0, Unit::None},
        {41, &ClHelko::ctPostsProfile, "", Unit::None},
        {42, &ClHelko::ctPostsFamily, "", Unit::None},
        {43, &ClHelko::ctHandrailProfile, "", Unit::None},
        {44, &ClHelko::ctHandrailFamily, "", Unit::None},
        {45, &ClHelko::ctMiddleRail, 0.0, Unit::None},
        {46, &ClHelko::ctMiddleRailProfile, "", Unit::None},
        {47, &ClHelko::ctMiddleRailFamily, "", Unit::None},
        {48, &ClHelko::ctLowerRail, -1.0, Unit::None},
        {49, &ClHelko::ctLowerRailProfile, "", Unit::None},
        {50, &ClHelko::ctLowerRailFamily, "", Unit::None},
        {51, &ClHelko::ctLevLastStep, -1.0, Unit::None},
        {52, &ClHelko::ctPostsNumSteps, 4.0, Unit::Blank},
        {53, &ClHelko::ctPostsNumStepsFirst, 0.0, Unit::Blank},
        {54, &ClHelko::ctPostLast, 0.0, Unit::Blank},
        {55, &ClHelko::ctRailingHeight, 1200.0, Unit::Length},
        {56, &ClHelko::ctRailDists, "500 500", Unit::Length},
        {59, &ClHelko::ctRailingMat, "", Unit::None},
        {60, &ClHelko::ctHandrailPostWeldTh, 3.0, Unit::Length},
        {61, &ClHelko::ctRailLowDist, 200.0, Unit::Length},
    };
    return rows;
}

const char* Label(Unit unit) {
    switch (unit) {
    case Unit::Length: return "mm";
    case Unit::None: return "***";
    case Unit::Blank: return "";
    }
    return "***";
}

using ConnParam = std::shared_ptr<host::ParamCtrl> ClRailingConnection::*;

struct ConnRow {
    std::int16_t id;
    ConnParam member;
    Variant metricDefault;
    Unit unit;
};

const std::vector<ConnRow>& ConnRows() {
    static const std::vector<ConnRow> rows = {
        {100, &ClRailingConnection::ctPlateThick, 10.0, Unit::Length},
        {102, &ClRailingConnection::ctPlateMat, "", Unit::None},
        {103, &ClRailingConnection::ctUpperPointOffset, 0.0, Unit::Length},
        {104, &ClRailingConnection::ctPlateHeight, 50.0, Unit::Length},
        {105, &ClRailingConnection::ctBoltsLoc, 25.0, Unit::Length},
        {106, &ClRailingConnection::ctPostExt, 50.0, Unit::Length},
        {107, &ClRailingConnection::ctBoltsDist, 100.0, Unit::Length},
        {108, &ClRailingConnection::ctPlateLength, 150.0, Unit::Length},
        {109, &ClRailingConnection::ctWeldThick, 3.0, Unit::Length},
        {110, &ClRailingConnection::ctWeldType, "0", Unit::None},
        {111, &ClRailingConnection::ctHolesDiam, 18.0, Unit::Length},
        {112, &ClRailingConnection::ctRailingBoltsDiam, 16.0, Unit::Length},
        {113, &ClRailingConnection::ctRailingBoltsGrade, "4.6", Unit::None},
        {114, &ClRailingConnection::ctRailingBoltParam, "", Unit::None},
    };
    return rows;
}

void AddRows(ClHelko& h, std::int16_t fromId, std::int16_t toId) {
    for (const auto& row : Rows()) {
        if (row.id < fromId || row.id > toId) continue;
        Variant def = row.metricDefault;
        if (row.id == 3) {
            std::int16_t from = 0;
            def = h.CalLevDiff(from);
        }
        Try([&] { Use(h.pparam).Add(h.*row.member, def, Label(row.unit), row.id); });
    }
}

} // namespace

ClHelko::ClHelko() {
    auto& s = State();
    for (const auto& row : Rows()) Try([&] { this->*row.member = Use(s.objUtils).NewParam(); });
    Try([&] { param = Use(s.objUtils).NewParamList(); });
    Try([&] { pparam = Use(s.objUtils).NewParamSet(); });
    Try([&] { utils = Use(s.objUtils).NewObjectUtils(); });
    Try([&] { VCS = Use(s.objUtils).NewLocalCS(); });
    Try([&] { defServ = Use(s.objUtils).NewDefaultsServer(); });
    Try([&] { Use(defServ).Init("StrHelko#StrHelko", 1, s.objModelServer); });
}

ClHelko::~ClHelko() {
    defServ.reset();
    VCS.reset();
    utils.reset();
    pparam.reset();
    param.reset();
    for (const auto& row : Rows()) (this->*row.member).reset();
}

void ClHelko::initWithOutForm() {
    AddRows(*this, 1, 27);
    Try([&] { Use(ctBaseAngleFirstStep).SetMin(0, true, true); });
    Try([&] { Use(ctBaseAngleFirstStep).SetMax(360, false, true); });
    Try([&] { Use(ctBaseAngleLastStep).SetMin(0, true, true); });
    Try([&] { Use(ctBaseAngleLastStep).SetMax(360, false, true); });
    Try([&] { Use(ctStepsAngleDiff).SetMin(0, false, true); });
    Try([&] { Use(ctStepsAngleDiff).SetMax(360, false, true); });

    AddRows(*this, 28, 37);
    for (Param ClHelko::*m : {&ClHelko::ctBasePlateWidth, &ClHelko::ctHolesGaugeHor, &ClHelko::ctBasePlateHeight,
                              &ClHelko::ctHolesGaugeVer, &ClHelko::ctWeldThick, &ClHelko::ctBasePlateHolesDiam,
                              &ClHelko::ctBasePlateThick})
        Try([&] { Use(this->*m).SetMin(0, false, true); });
    Try([&] { Use(ctWeldType).ValueType(host::vtText); });
    Try([&] { Use(ctWeldType).ItemCodeMode(true); });

    AddRows(*this, 40, 61);

    auto conn = State().objRailingConn;
    for (const auto& row : ConnRows()) {
        Try([&] { Use(pparam).Add(Use(conn).*row.member, row.metricDefault, Label(row.unit), row.id); });
    }
}

double ClHelko::CalLevDiff(std::int16_t& iFrom) {
    if (iFrom != 0) return 0;
    double result = 0;
    Try([&] {
        result = (UsePoint(p2)[2] - UsePoint(p1)[2]) + Use(ctUpperPointOffset).Number() -
                 Use(ctLowerPointOffset).Number();
    });
    return result;
}

std::int32_t ClHelko::GetStepId(std::int16_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= arrStepIds.size()) return 0;
    return arrStepIds[static_cast<std::size_t>(i)];
}

host::Vector ClHelko::GetVDir() { return vDir; }

} // namespace helko
