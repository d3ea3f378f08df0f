// ClRailingConnection: the plates, welds and bolts that fix every post to its step, and their parameters.
#pragma once

#include "component/host/Host.h"

#include <memory>
#include <span>
#include <vector>

namespace helko {

class ClRailingConnection {
public:
    ClRailingConnection();   // Class_Initialize
    ~ClRailingConnection();  // Class_Terminate

    std::shared_ptr<host::ParamCtrl> ctPlateThick, ctPlateMat, ctUpperPointOffset, ctPlateHeight, ctBoltsLoc,
        ctPostExt, ctBoltsDist, ctPlateLength, ctWeldThick, ctWeldType, ctHolesDiam;
    std::shared_ptr<host::BoltSelector> railingBolts;
    std::shared_ptr<host::ParamCtrl> ctRailingBoltsDiam, ctRailingBoltsGrade, ctRailingBoltParam;

    // Each connection parameter with the number it is stored under, in the stored parameters' order.
    struct Member {
        host::params::ParamId id;
        std::shared_ptr<host::ParamCtrl> ClRailingConnection::*param;
    };
    static std::span<const Member> Members();

    void GenerateRailingConn();
    void UpdateRailingConn(std::int16_t& bFromdlg);
    // Without a dialog nobody hands the bolt selector the staircase's bolts: it takes them from the parameters.
    void BoltsFromParams();

private:
    void GeneratePlates();
    std::int32_t CreatePlate(std::int16_t k, const host::Point& P, const host::Vector& V, std::int32_t kind);
    void WeldPlates();
    void WeldPlateToPost(double D, std::int32_t type, double W, double E, double H, std::int32_t plate,
                         std::int32_t post);
    void GenerateBolts();

    std::vector<std::int32_t> arrIdPlates;
};

} // namespace helko
