// Placeholder railing connection until the railing lands: the parameters and the bolt selector exist, nothing is generated.
#include "component/railing/ClRailingConnection.h"

#include "component/command/OnError.h"
#include "component/command/Start.h"

namespace helko {

ClRailingConnection::ClRailingConnection() {
    auto make = [](std::shared_ptr<host::ParamCtrl>& p) { Try([&] { p = host::Use(State().objUtils).NewParam(); }); };
    make(ctPlateThick);
    make(ctPlateMat);
    make(ctUpperPointOffset);
    make(ctPlateHeight);
    make(ctBoltsLoc);
    make(ctPostExt);
    make(ctBoltsDist);
    make(ctPlateLength);
    make(ctWeldThick);
    make(ctWeldType);
    make(ctHolesDiam);
    Try([&] { railingBolts = host::Use(State().objUtils).NewBoltSelector(); });
    make(ctRailingBoltsDiam);
    make(ctRailingBoltsGrade);
    make(ctRailingBoltParam);
}

ClRailingConnection::~ClRailingConnection() = default;
void ClRailingConnection::GenerateRailingConn() {}
void ClRailingConnection::UpdateRailingConn(std::int16_t&) {}

} // namespace helko
