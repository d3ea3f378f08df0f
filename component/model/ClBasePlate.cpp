// ClBasePlate: the base plate under the central tube, with two rows of two holes about the stair axis.
#include "component/model/ClBasePlate.h"

#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"

using host::Use;

namespace helko {

// The plate is built first and its id is then passed to AddHoles, so a plate that was never
// created leaves lId at its previous value for the hole call and for the return.
std::int32_t ClBasePlate::Generate() {
    auto& s = State();
    auto& h = Use(s.objHelko);

    double height = 0, width = 0, thick = 0;
    Try([&] { height = Use(h.ctBasePlateHeight).Number(); });
    Try([&] { width = Use(h.ctBasePlateWidth).Number(); });
    Try([&] { thick = Use(h.ctBasePlateThick).Number(); });

    host::Point origin{};
    host::Vector xDirection{};
    Try([&] { origin = Use(h.VCS).ToModel({0, 0, 0}, false); });
    // The plate's x direction is the stair's local y axis carried into the model, while the plate
    // normal below stays the model's z axis.
    Try([&] { xDirection = Use(h.VCS).ToModel({0, 1, 0}, true); });
    const host::Vector normal{0, 0, 1};

    std::string material;
    Try([&] { material = Use(h.ctBasePlateMat).Value().ToText(); });
    Try([&] {
        lId = Use(s.objModelServer).CreatePlate(width, height, thick, 2, origin, xDirection, normal, 1, material,
                                                  host::records::kBasePlate);
    });

    double diameter = 0, gaugeVer = 0, gaugeHor = 0;
    Try([&] { diameter = Use(h.ctBasePlateHolesDiam).Number(); });
    Try([&] { gaugeVer = Use(h.ctHolesGaugeVer).Number(); });
    Try([&] { gaugeHor = Use(h.ctHolesGaugeHor).Number(); });
    // The first hole sits half a gauge off the axis in each direction; for example, gaugeHor 100
    // and gaugeVer 80 give (-50, 40, 0).
    const host::Point firstHole{-gaugeHor / 2, gaugeVer / 2, 0};

    Try([&] {
        Use(s.objModelServer)
            .AddHoles(lId, diameter, gaugeVer, gaugeHor, 2, 2, firstHole, normal, h.lObjId, 0.0, 0.0);
    });
    return lId;
}

} // namespace helko
