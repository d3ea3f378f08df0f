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

namespace params = host::params;

// Without a dialog every value takes its metric default and label, whatever the command's unit system.
void AddRows(ClHelko& h, params::ParamId fromId, params::ParamId toId) {
    // Only rows whose id lies in the inclusive range fromId..toId are added, so each call picks
    // out one block of the table.
    for (const auto& member : ClHelko::Members()) {
        if (member.id < fromId || member.id > toId) continue;
        const auto& row = *params::FindParameter(member.id);
        double levelDifference = 0;
        // Only a row whose default is a level difference needs CalLevDiff; the other rows pass 0
        // to DefaultValue.
        if (params::DefaultFor(row, true).kind == params::Default::Kind::LevelDifference) {
            // from is 0 so that CalLevDiff computes the difference instead of returning 0 at once.
            std::int16_t from = 0;
            levelDifference = h.CalLevDiff(from);
        }
        const Variant def = params::DefaultValue(row, true, levelDifference);
        Try([&] { Use(h.pparam).Add(h.*member.param, def, std::string(params::UnitLabel(row, true)), row.id); });
    }
}

} // namespace

// Each row pairs a parameter id with the Param field that holds it. The constructor, the
// destructor and AddRows all walk this table, so a parameter without a row is never created,
// released or added.
std::span<const ClHelko::Member> ClHelko::Members() {
    // The table is a static constexpr array, so the span returned below refers to storage that
    // lasts for the whole program.
    static constexpr Member members[] = {
        {params::kUpperPointOffset, &ClHelko::ctUpperPointOffset},
        {params::kLowerPointOffset, &ClHelko::ctLowerPointOffset},
        {params::kInfLevelDiff, &ClHelko::ctInfLevelDiff},
        {params::kConstTubeExt, &ClHelko::ctConstTubeExt},
        {params::kInfStrCaseDiam, &ClHelko::ctInfStrCaseDiam},
        {params::kDirRight, &ClHelko::ctDirRight},
        {params::kDirLeft, &ClHelko::ctDirLeft},
        {params::kConstTubeProf, &ClHelko::ctConstTubeProf},
        {params::kConstTubeFam, &ClHelko::ctConstTubeFam},
        {params::kConstTubeMat, &ClHelko::ctConstTubeMat},
        {params::kOffsetX, &ClHelko::ctOffsetX},
        {params::kOffsetY, &ClHelko::ctOffsetY},
        {params::kStepDatabase, &ClHelko::ctStepDatabase},
        {params::kStepName, &ClHelko::ctStepName},
        {params::kStepFam, &ClHelko::ctStepFam},
        {params::kInfStepRadius, &ClHelko::ctInfStepRadius},
        {params::kInfStepAngle, &ClHelko::ctInfStepAngle},
        {params::kStepNumber, &ClHelko::ctStepNumber},
        {params::kBaseAngleFirstStep, &ClHelko::ctBaseAngleFirstStep},
        {params::kInfStepsLevelDiff, &ClHelko::ctInfStepsLevelDiff},
        {params::kStepsAngleDiff, &ClHelko::ctStepsAngleDiff},
        {params::kBaseAngleLastStep, &ClHelko::ctBaseAngleLastStep},
        {params::kNumOfCoils, &ClHelko::ctNumOfCoils},
        {params::kSumTotRotAng, &ClHelko::ctSumTotRotAng},
        {params::kLock1, &ClHelko::ctLock1},
        {params::kLock2, &ClHelko::ctLock2},
        {params::kLock3, &ClHelko::ctLock3},
        {params::kBasePlateWidth, &ClHelko::ctBasePlateWidth},
        {params::kHolesGaugeHor, &ClHelko::ctHolesGaugeHor},
        {params::kBasePlateHeight, &ClHelko::ctBasePlateHeight},
        {params::kHolesGaugeVer, &ClHelko::ctHolesGaugeVer},
        {params::kWeldThick, &ClHelko::ctWeldThick},
        {params::kWeldType, &ClHelko::ctWeldType},
        {params::kBasePlateHolesDiam, &ClHelko::ctBasePlateHolesDiam},
        {params::kBasePlateThick, &ClHelko::ctBasePlateThick},
        {params::kBasePlateMat, &ClHelko::ctBasePlateMat},
        {params::kGenBasePlate, &ClHelko::ctGenBasePlate},
        {params::kGenRailing, &ClHelko::ctGenRailing},
        {params::kPostsProfile, &ClHelko::ctPostsProfile},
        {params::kPostsFamily, &ClHelko::ctPostsFamily},
        {params::kHandrailProfile, &ClHelko::ctHandrailProfile},
        {params::kHandrailFamily, &ClHelko::ctHandrailFamily},
        {params::kMiddleRail, &ClHelko::ctMiddleRail},
        {params::kMiddleRailProfile, &ClHelko::ctMiddleRailProfile},
        {params::kMiddleRailFamily, &ClHelko::ctMiddleRailFamily},
        {params::kLowerRail, &ClHelko::ctLowerRail},
        {params::kLowerRailProfile, &ClHelko::ctLowerRailProfile},
        {params::kLowerRailFamily, &ClHelko::ctLowerRailFamily},
        {params::kLevLastStep, &ClHelko::ctLevLastStep},
        {params::kPostsNumSteps, &ClHelko::ctPostsNumSteps},
        {params::kPostsNumStepsFirst, &ClHelko::ctPostsNumStepsFirst},
        {params::kPostLast, &ClHelko::ctPostLast},
        {params::kRailingHeight, &ClHelko::ctRailingHeight},
        {params::kRailDists, &ClHelko::ctRailDists},
        {params::kRailingMat, &ClHelko::ctRailingMat},
        {params::kHandrailPostWeldTh, &ClHelko::ctHandrailPostWeldTh},
        {params::kRailLowDist, &ClHelko::ctRailLowDist},
    };
    return members;
}

// One Param is created for each table row, and then the list, set, utilities, local system and
// defaults server are created. Init runs last because it uses defServ, which is created on the
// line just before it.
ClHelko::ClHelko() {
    auto& s = State();
    for (const auto& member : Members()) Try([&] { this->*member.param = Use(s.objUtils).NewParam(); });
    Try([&] { param = Use(s.objUtils).NewParamList(); });
    Try([&] { pparam = Use(s.objUtils).NewParamSet(); });
    Try([&] { utils = Use(s.objUtils).NewObjectUtils(); });
    Try([&] { VCS = Use(s.objUtils).NewLocalCS(); });
    Try([&] { defServ = Use(s.objUtils).NewDefaultsServer(); });
    Try([&] { Use(defServ).Init("StrHelko#StrHelko", 1, s.objModelServer); });
}

// Objects are released in the reverse of their creation order, and the per-row Params are released
// last.
ClHelko::~ClHelko() {
    defServ.reset();
    VCS.reset();
    utils.reset();
    pparam.reset();
    param.reset();
    for (const auto& member : Members()) (this->*member.param).reset();
}

// Three AddRows calls add the stair, base plate and railing blocks in table order. Each block is
// followed by the limits that belong to it, so every limit is set on a Param that has already been
// added to pparam.
void ClHelko::initWithOutForm() {
    AddRows(*this, params::kUpperPointOffset, params::kLock3);
    // Both base angles are held to the range 0 to 360, and the angle between steps has the same
    // limits.
    Try([&] { Use(ctBaseAngleFirstStep).SetMin(0, true, true); });
    Try([&] { Use(ctBaseAngleFirstStep).SetMax(360, false, true); });
    Try([&] { Use(ctBaseAngleLastStep).SetMin(0, true, true); });
    Try([&] { Use(ctBaseAngleLastStep).SetMax(360, false, true); });
    Try([&] { Use(ctStepsAngleDiff).SetMin(0, false, true); });
    Try([&] { Use(ctStepsAngleDiff).SetMax(360, false, true); });

    AddRows(*this, params::kBasePlateWidth, params::kGenBasePlate);
    // Every base plate dimension, gauge, weld thickness and hole diameter gets a lower limit of 0.
    for (Param ClHelko::*m : {&ClHelko::ctBasePlateWidth, &ClHelko::ctHolesGaugeHor, &ClHelko::ctBasePlateHeight,
                              &ClHelko::ctHolesGaugeVer, &ClHelko::ctWeldThick, &ClHelko::ctBasePlateHolesDiam,
                              &ClHelko::ctBasePlateThick})
        Try([&] { Use(this->*m).SetMin(0, false, true); });
    // The weld type is held as text in item-code mode, not as a number.
    Try([&] { Use(ctWeldType).ValueType(host::vtText); });
    Try([&] { Use(ctWeldType).ItemCodeMode(true); });

    AddRows(*this, params::kGenRailing, params::kRailLowDist);

    // conn is a copy of the shared pointer, and Use throws an object-not-set error inside Try when
    // no railing connection exists.
    auto conn = State().objRailingConn;
    // The railing connection's own parameters go into the same set with their metric defaults. No
    // level difference is passed for them.
    for (const auto& member : ClRailingConnection::Members()) {
        const auto& row = *params::FindParameter(member.id);
        Try([&] {
            Use(pparam).Add(Use(conn).*member.param, params::DefaultValue(row, true),
                            std::string(params::UnitLabel(row, true)), row.id);
        });
    }
}

// This returns 0 whenever iFrom is not 0 and does not change iFrom. Otherwise the result is the
// height of p2 minus the height of p1, plus the upper offset, minus the lower offset; for example,
// heights 0 and 3000 with offsets 50 and 20 give 3030.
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
    // A negative index or one past the end returns 0 in place of an id; with 10 stored ids, i = 10
    // gives 0.
    if (i < 0 || static_cast<std::size_t>(i) >= arrStepIds.size()) return 0;
    return arrStepIds[static_cast<std::size_t>(i)];
}

host::Vector ClHelko::GetVDir() { return vDir; }

} // namespace helko
