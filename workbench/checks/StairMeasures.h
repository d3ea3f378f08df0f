// What a staircase measures, taken from its element records and the solids of its treads; code-independent,
// in document units. The rules pick their own walking line from these.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace wb::checks {

// A staircase that cannot be measured (no treads, a tread missing from the step databases ...).
class MeasureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StairMeasures {
    int id = 0;
    UnitSystem units = UnitSystem::Metric;

    int treads = 0;                // treads in the model
    int risers = 0;                // steps of the distribution (the upper floor may take the last tread's place)
    double levelDifference = 0;
    double rise = 0;               // the largest riser between consecutive treads
    std::string riseWhere;
    double stepAngle = 0;          // degrees between consecutive treads
    double treadAngle = 0;         // degrees one tread covers
    int sense = 1;                 // +1 climbing counter-clockwise seen from above, -1 clockwise
    std::string treadDatabase, treadName;
    double treadRadius = 0;
    double nosing = 0;             // overhang beyond the tread's front edge
    double treadThickness = 0;     // thickest part within the clear width, from the solid

    double tubeRadius = 0;
    double innerRadius = 0;        // narrow edge of the clear width: tube or step sleeve
    std::string innerWhat;
    double outerRadius = 0;        // wide edge: the railing's inner face, or the tread edge without railing
    std::string outerWhat;

    double headroom = 0;
    std::string headroomWhere;
    int differingTreads = 0;       // treads whose tread, rise or angle differs from the first
    std::string treadsWhere;

    bool railing = false;
    double railingTopLift = 0;     // handrail top above the stair line (through the treads' front edges), vertical
    double railRadius = 0;         // radius of the railing plane (post axes, else the handrail)
    double panelOpening = 0;       // largest sphere between rails and posts
    std::string panelWhere;
    double triangleOpening = 0;    // largest sphere between the treads and the lowest rail
    std::string triangleWhere;
    double lowestRailLift = 0;     // bottom of the lowest rail above the stair line
    double postClear = 0;          // widest clear gap between neighbouring posts (very large without two posts)

    double ClearWidth() const { return outerRadius - innerRadius; }
    double StepAngleRad() const;
};

// Measures the staircase `id` of a document dump (the dump of that one staircase or of the whole document).
StairMeasures MeasureStair(const nlohmann::json& dump, int id, const Catalogs& catalogs);

// Going between consecutive treads at radius r, along the arc or as the chord.
double GoingAt(const StairMeasures& m, double radius, bool chord);

// Lengths in the document's unit as text: "194.4 mm", "7.65 in".
std::string LengthText(double value, UnitSystem units);

} // namespace wb::checks
