// ClHelko: the staircase of one command - its parameters, lists, services, points and local system, and the generation.
#pragma once

#include "component/host/Host.h"

#include <memory>
#include <span>
#include <vector>

namespace helko {

using Param = std::shared_ptr<host::ParamCtrl>;

class ClHelko {
public:
    ClHelko();   // Class_Initialize
    ~ClHelko();  // Class_Terminate

    // The 57 parameters, in id order (also the creation and release order).
    Param ctUpperPointOffset, ctLowerPointOffset, ctInfLevelDiff, ctConstTubeExt, ctInfStrCaseDiam;
    Param ctDirRight, ctDirLeft, ctConstTubeProf, ctConstTubeFam, ctConstTubeMat;
    Param ctOffsetX, ctOffsetY, ctStepDatabase, ctStepName, ctStepFam;
    Param ctInfStepRadius, ctInfStepAngle, ctStepNumber, ctBaseAngleFirstStep, ctInfStepsLevelDiff;
    Param ctStepsAngleDiff, ctBaseAngleLastStep, ctNumOfCoils, ctSumTotRotAng;
    Param ctLock1, ctLock2, ctLock3;
    Param ctBasePlateWidth, ctHolesGaugeHor, ctBasePlateHeight, ctHolesGaugeVer, ctWeldThick, ctWeldType;
    Param ctBasePlateHolesDiam, ctBasePlateThick, ctBasePlateMat, ctGenBasePlate;
    Param ctGenRailing, ctPostsProfile, ctPostsFamily, ctHandrailProfile, ctHandrailFamily;
    Param ctMiddleRail, ctMiddleRailProfile, ctMiddleRailFamily, ctLowerRail, ctLowerRailProfile, ctLowerRailFamily;
    Param ctLevLastStep, ctPostsNumSteps, ctPostsNumStepsFirst, ctPostLast, ctRailingHeight, ctRailDists;
    Param ctRailingMat, ctHandrailPostWeldTh, ctRailLowDist;

    // Each parameter object with the number it is stored under, in the stored parameters' order.
    struct Member {
        host::params::ParamId id;
        Param ClHelko::*param;
    };
    static std::span<const Member> Members();

    std::shared_ptr<host::ParamList> param;    // bound to the dialog (Create, Modify)
    std::shared_ptr<host::ParamSet> pparam;    // without controls (Update)
    std::shared_ptr<host::ObjectUtils> utils;
    std::shared_ptr<host::DefaultsServer> defServ;
    std::shared_ptr<host::IdList> iD;          // only during GenerateStaircase
    std::int32_t lObjId = 0;
    std::int32_t lMode = 0;
    std::shared_ptr<host::LocalCS> VCS;
    host::OptPoint p1, p2;

    // Generation driver.
    bool OnOK();
    bool OnApply();
    std::int32_t OnGen();
    // Stored parameters.
    void GetDataFromConnection(std::int32_t& IDConn, host::OptPoint& point1, host::OptPoint& point2);
    std::int32_t GetVerOfConnection(std::int32_t& IDConn);
    // Steps.
    double CalLevDiff(std::int16_t& iFrom);
    host::Variant GetUserObjDBName(std::shared_ptr<host::UserObjectDatabase>& dbUserObj,
                                   const host::Variant& vDBList, const std::string& sBoxDesc);
    std::int32_t GetStepId(std::int16_t i);
    host::Vector GetVDir();
    // Parameter set without a dialog (Update).
    void initWithOutForm();

private:
    std::int32_t GenerateStaircase();
    bool CheckInputs();
    void ShiftLocalCS(double& offsetY, double& offsetZ, double& lowerOffset);
    void GenerateTubePlateWeld();
    void GenerateSteps();
    void WriteConnectionRecord();

    std::vector<std::int32_t> arrStepIds;
    host::Vector vDir{};
};

} // namespace helko
