// Figures on the left, a sketch of the helix in plan beside them, then the point and bending tables in columns.
#include "workbench/fabrication/sheets/BendingSheet.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace wb::sheets {

namespace {

struct Figure {
    std::string name, value;
};

std::vector<Figure> Figures(const HelixBending& b, const PartInfo& part, const SheetInfo& info) {
    const int dec = info.imperial ? 3 : 1;
    const std::string u = " " + info.Unit();
    return {
        {"Mark", part.mark},
        {"Quantity", std::to_string(part.quantity)},
        {"Section", part.designation},
        {"Grade", part.grade},
        {"Hand", b.rightHand ? "right (climbs anticlockwise)" : "left (climbs clockwise)"},
        {"Plan radius of centre line", Fixed(b.planRadius, dec) + u},
        {"Rise per turn", Fixed(b.risePerTurn, dec) + u},
        {"Sweep", Fixed(b.sweep, 2) + " deg"},
        {"Pitch angle", Fixed(b.pitch, 3) + " deg"},
        {"Radius of curvature R/cos2", Fixed(b.curvatureRadius, dec) + u},
        {"Developed length", Fixed(b.developedLength, dec) + u},
        {"Straight tails, each end", Fixed(b.tail, dec) + u},
        {"Stock length", Fixed(b.stockLength, dec) + u},
        {"Bending die radius", Fixed(b.bendRadius, dec) + u},
        {"Points every", Fixed(b.pointStep, 3) + " deg"},
        {"Chords within", Fixed(b.chordDeviation, info.imperial ? 4 : 2) + u},
        {"Mass each", Fixed(part.mass, 1) + " kg"},
    };
}

// The centre line in plan, start marked, with the climb's direction, in a square box.
void PlanSketch(Page& page, const HelixBending& b, Pt centre, double size) {
    const double r = size / 2 - 4;
    const double hand = b.rightHand ? 1 : -1;
    std::vector<Pt> arc;
    const int n = std::max(8, static_cast<int>(b.sweep / 3));
    const double sweep = std::min(b.sweep, 359.0) * std::numbers::pi / 180;
    for (int i = 0; i <= n; ++i) {
        const double t = sweep * i / n;
        arc.push_back({centre.x + r * std::cos(t), centre.y + hand * r * std::sin(t)});
    }
    page.paths.push_back({arc, false, false, 0.5, {}});
    page.Line({centre.x - 2, centre.y}, {centre.x + 2, centre.y}, 0.18);
    page.Line({centre.x, centre.y - 2}, {centre.x, centre.y + 2}, 0.18);
    page.Line(centre, {centre.x + r, centre.y}, 0.18, {1.5, 1});
    // The arrow at the end points along the climb.
    const double t = sweep, tx = -std::sin(t), ty = hand * std::cos(t);
    const Pt e{centre.x + r * std::cos(t), centre.y + hand * r * std::sin(t)};
    page.paths.push_back({{e, {e.x - 3 * tx + 1.2 * ty, e.y - 3 * ty - 1.2 * tx}, {e.x - 3 * tx - 1.2 * ty, e.y - 3 * ty + 1.2 * tx}},
                          true, true, 0.1, {}});
    page.Write({centre.x + r + 1.5, centre.y - 1}, "start", kTextSize);
    page.Write({centre.x - size / 2, centre.y - size / 2 - 5}, "Plan, seen from above", kTextSize);
}

} // namespace

Sheet BendingSheet(const HelixBending& b, const PartInfo& part, const SheetInfo& info) {
    Sheet sheet;
    sheet.title = "Bending sheet " + part.mark;
    sheet.pages.push_back(FramedPage(info));
    Page& first = sheet.pages.front();
    const Box area = DrawingArea(first);
    const int dec = info.imperial ? 3 : 1;

    Table figures;
    figures.caption = "Helix " + part.mark;
    figures.headers = {"", ""};
    figures.widths = {46, 46};
    figures.rightAligned = {false, false};
    for (const Figure& f : Figures(b, part, info)) figures.rows.push_back({f.name, f.value});
    const auto fullArea = [](const Page& p) { return DrawingArea(p); };
    const auto newPage = [&] { return FramedPage(info); };
    FlowPosition at{0, area.x0, area.y1};
    const FlowPosition afterFigures = FlowTable(sheet, figures, at, fullArea, newPage);
    const double sketch = std::min(60.0, afterFigures.top - area.y0 - 8);
    if (sketch > 30)
        PlanSketch(sheet.pages.front(), b, {area.x0 + figures.Width() / 2, area.y0 + 6 + sketch / 2}, sketch);

    Table points;
    points.caption = "Centre-line points (" + info.Unit() + ")";
    points.headers = {"Turn deg", "Along", "X", "Y", "Z"};
    points.widths = {16, 18, 18, 18, 17};
    points.rightAligned = {true, true, true, true, true};
    for (const CentrePoint& p : b.points)
        points.rows.push_back({Fixed(p.turn, 2), Fixed(p.along, dec), Fixed(p.x, dec), Fixed(p.y, dec), Fixed(p.z, dec)});
    Table steps;
    steps.caption = "Bending table, die radius " + Fixed(b.bendRadius, dec) + " " + info.Unit();
    steps.headers = {"Step", "Feed", "Rotation deg", "Bend deg"};
    steps.widths = {10, 18, 21, 16};
    steps.rightAligned = {true, true, true, true};
    for (std::size_t i = 0; i < b.steps.size(); ++i)
        steps.rows.push_back({std::to_string(i + 1), Fixed(b.steps[i].feed, dec), Fixed(b.steps[i].rotation, 3),
                              Fixed(b.steps[i].bend, 3)});
    const double right = area.x0 + figures.Width() + 8;
    FlowPosition p = FlowTable(sheet, points, {0, right, area.y1}, fullArea, newPage);
    FlowTable(sheet, steps, {p.page, p.x + points.Width() + 8, area.y1}, fullArea, newPage);
    AddTitleBlocks(sheet, info, "Bending sheet " + part.mark + "  " + part.designation, "-");
    return sheet;
}

std::string BendingCsv(const HelixBending& b, const PartInfo& part, const SheetInfo& info) {
    std::ostringstream s;
    const int dec = info.imperial ? 4 : 2;
    s << "figure,value,unit\n";
    s << "mark," << part.mark << ",\nquantity," << part.quantity << ",\nsection," << part.designation << ",\ngrade,"
      << part.grade << ",\nhand," << (b.rightHand ? "right" : "left") << ",\n";
    const std::string u = info.Unit();
    s << "plan radius," << Fixed(b.planRadius, dec) << ',' << u << "\nrise per turn," << Fixed(b.risePerTurn, dec) << ','
      << u << "\nsweep," << Fixed(b.sweep, 4) << ",deg\npitch angle," << Fixed(b.pitch, 4)
      << ",deg\nradius of curvature," << Fixed(b.curvatureRadius, dec) << ',' << u << "\ndeveloped length,"
      << Fixed(b.developedLength, dec) << ',' << u << "\nstraight tail," << Fixed(b.tail, dec) << ',' << u
      << "\nstock length," << Fixed(b.stockLength, dec) << ',' << u << "\nbend radius," << Fixed(b.bendRadius, dec)
      << ',' << u << "\n\npoint,turn deg,along,x,y,z\n";
    for (std::size_t i = 0; i < b.points.size(); ++i) {
        const CentrePoint& p = b.points[i];
        s << i << ',' << Fixed(p.turn, 4) << ',' << Fixed(p.along, dec) << ',' << Fixed(p.x, dec) << ','
          << Fixed(p.y, dec) << ',' << Fixed(p.z, dec) << '\n';
    }
    s << "\nstep,feed,rotation deg,bend deg\n";
    for (std::size_t i = 0; i < b.steps.size(); ++i)
        s << i + 1 << ',' << Fixed(b.steps[i].feed, dec) << ',' << Fixed(b.steps[i].rotation, 4) << ','
          << Fixed(b.steps[i].bend, 4) << '\n';
    return s.str();
}

} // namespace wb::sheets
