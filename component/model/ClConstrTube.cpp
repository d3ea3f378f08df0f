// ClConstrTube: the central tube on the stair axis, from the top of the base plate to above the upper level.
#include "component/model/ClConstrTube.h"

#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"

using host::Use;

namespace helko {

std::int32_t ClConstrTube::Generate() {
    auto& s = State();
    auto& h = Use(s.objHelko);

    std::string profile;
    Try([&] { profile = Use(h.ctConstTubeProf).Value().ToText(); });

    double start = 0;
    if (TryCondition([&] { return Use(h.ctGenBasePlate).Value().ToBool(); }))
        Try([&] { start = Use(h.ctBasePlateThick).Number(); });

    host::Point startPoint{};
    host::Vector axis{};
    Try([&] { startPoint = Use(h.VCS).ToModel({start, 0, 0}, false); });
    Try([&] { axis = Use(h.VCS).ToModel({1, 0, 0}, true); });

    // The member's orientation is the stair's local z axis, so the tube's own axes are the stair's
    // system and a later Modify or Update rebuilds it even when the drawing's user axes were rotated.
    host::Vector orientation{0, 1, 0};
    Try([&] { orientation = Use(h.VCS).ToModel({0, 0, 1}, true); });

    double length = 0;
    Try([&] {
        length = Use(h.ctConstTubeExt).Number() + Use(h.ctInfLevelDiff).Number() - Use(h.ctBasePlateThick).Number();
    });

    std::string material, family;
    Try([&] { material = Use(h.ctConstTubeMat).Value().ToText(); });
    Try([&] {
        lId = Use(s.objModelServer).CreateMember(profile, startPoint, orientation, axis, length, 0, material,
                                                   host::records::kCentralTube);
    });
    Try([&] { family = Use(h.ctConstTubeFam).Value().ToText(); });
    Try([&] { Use(s.objModelServer).SetFamily(lId, family); });
    return lId;
}

} // namespace helko
