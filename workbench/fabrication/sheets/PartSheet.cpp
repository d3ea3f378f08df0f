// Plates are dimensioned by ordinates from the left and bottom edges of their flat outline (the datums); members
// from their start. Ordinate texts that would meet are moved apart along their row with a jogged leader.
#include "workbench/fabrication/sheets/PartSheet.h"

#include "workbench/fabrication/sheets/Dimensions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace wb::sheets {

namespace {

using fabrication::Part;
using fabrication::PartKind;

// Lengths get three decimals in inch documents and one in millimetre documents.
std::string Length(double v, const SheetInfo& info) { return Fixed(v, info.imperial ? 3 : 1); }

// Each row is a label and a value. The fixed identity rows come first, then the plate or member
// figures, then the masses, then the file references.
std::vector<std::vector<std::string>> FigureRows(const Part& p, const PartReferences& refs, const SheetInfo& info) {
    const std::string u = " " + info.Unit();
    std::vector<std::vector<std::string>> rows = {
        {"Mark", p.mark},
        {"Quantity", std::to_string(p.Quantity())},
        {"Part", p.role},
        {"Designation", p.designation},
        {"Grade", p.grade},
    };
    if (p.flat) {
        rows.push_back({"Flat size", Length(p.length, info) + " x " + Length(p.width, info) + u});
        rows.push_back({"Thickness", Length(p.thickness, info) + u});
        if (!p.flat->bends.empty()) rows.push_back({"Bends", std::to_string(p.flat->bends.size())});
        // Holes are counted per formatted diameter text, so diameters that format alike count
        // together. The map orders the groups by that text, not numerically, so a "10.0" group
        // comes before an "8.0" one.
        std::map<std::string, int> holes;
        for (const auto& h : p.flat->holes) ++holes["\xc3\x98" + Length(h.diameter, info)];
        for (const auto& [d, n] : holes) rows.push_back({"Holes", std::to_string(n) + " x " + d + u});
    } else {
        rows.push_back({"Cut length", Length(p.length, info) + u});
        // An end reads "coped" only when the part is coped and the matching template name is
        // there: the first name must contain "-start" for the start cut, and the last must contain
        // "-end" for the end cut. Otherwise the cut angle is written. With a single "-end"
        // template, the start shows its angle and the end says coped.
        rows.push_back({"Start cut", p.coped && refs.templates.size() > 0 && refs.templates.front().find("-start") != std::string::npos
                                         ? "coped, see template"
                                         : Fixed(p.startCut, 1) + " deg off square"});
        rows.push_back({"End cut", p.coped && !refs.templates.empty() && refs.templates.back().find("-end") != std::string::npos
                                       ? "coped, see template"
                                       : Fixed(p.endCut, 1) + " deg off square"});
        std::map<std::string, int> holes;
        for (const auto& h : p.holes) ++holes["\xc3\x98" + Length(h.diameter, info)];
        for (const auto& [d, n] : holes) rows.push_back({"Holes", std::to_string(n) + " x " + d + u});
    }
    // Each mass gets two decimals; the total, mass times quantity, gets one.
    rows.push_back({"Mass each", Fixed(p.mass, 2) + " kg"});
    rows.push_back({"Mass all", Fixed(p.mass * p.Quantity(), 1) + " kg"});
    for (const auto& t : refs.templates) rows.push_back({"Template", t});
    if (!refs.bending.empty()) rows.push_back({"Bending sheet", refs.bending});
    return rows;
}

// Ordinate texts along a row, each at its own position or pushed on past the one before, with a jog to its tick.
void OrdinateRow(Page& page, std::vector<std::pair<double, std::string>> marks, double base, double towards, bool vertical) {
    // Sorting by position makes each text move only forward, at least one pitch (1.3 text heights)
    // past the one before. With pitch p, marks at 10, 11 and 30 land at 10, 10 + p and max(30, 10
    // + 2p).
    std::sort(marks.begin(), marks.end());
    const double pitch = kTextSize * 1.3;
    // Starting far below lets the first text stay at its own position.
    double last = -1e300;
    for (const auto& [at, text] : marks) {
        const double placed = std::max(at, last + pitch);
        last = placed;
        // Tick from the datum row to the text, jogged where it had to move.
        if (vertical) {
            page.Line({base, at}, {base + towards * 2, at}, 0.18);
            page.Line({base + towards * 2, at}, {base + towards * 4, placed}, 0.18);
            page.Write({base + towards * 5, placed - kTextSize * 0.35}, text, kTextSize,
                       towards > 0 ? Anchor::Start : Anchor::End);
        } else {
            page.Line({at, base}, {at, base + towards * 2}, 0.18);
            page.Line({at, base + towards * 2}, {placed, base + towards * 4}, 0.18);
            page.Write({placed + kTextSize * 0.35, base + towards * 5}, text, kTextSize,
                       towards > 0 ? Anchor::Start : Anchor::End, 90);
        }
    }
}

// The extent of the outline is taken from the outer contour's vertices only. Inner contours, holes
// and bends are placed inside that frame.
void DrawPlate(Page& page, const Part& p, const SheetInfo& info, const Box& room, std::string& scale) {
    const fabrication::FlatPattern& f = *p.flat;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& v : f.outer) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // An empty or zero-width outline draws nothing and leaves the scale at "-".
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Paper millimetres per model unit: 25.4 when the document is in inches.
    const double paper = info.imperial ? 25.4 : 1.0;
    // Room for the ordinate rows below and left, the overall dimensions above and right.
    const double roomW = room.x1 - room.x0 - 50, roomH = room.y1 - room.y0 - 50;
    int n = 1;
    const double k = FitScale(x1 - x0, y1 - y0, roomW, roomH, paper, n);
    scale = "1:" + std::to_string(n);
    const double ox = room.x0 + 30 + (roomW - (x1 - x0) * k) / 2, oy = room.y0 + 30 + (roomH - (y1 - y0) * k) / 2;
    // P maps model coordinates to paper, with the outline's lower-left corner at (ox, oy).
    const auto P = [&](double x, double y) { return Pt{ox + (x - x0) * k, oy + (y - y0) * k}; };
    // Each contour is one open path starting at its first vertex. The wrap (i + 1) % size brings
    // the last piece back to that vertex, so the shape closes.
    const auto contour = [&](const fabrication::Contour& c, double width) {
        if (c.empty()) return;
        std::vector<Pt> pts{P(c.front().x, c.front().y)};
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            for (const Pt& q : BulgePoints(P(a.x, a.y), P(b.x, b.y), a.bulge)) pts.push_back(q);
        }
        page.paths.push_back({pts, false, false, width, {}});
    };
    contour(f.outer, 0.5);
    for (const auto& c : f.inner) contour(c, 0.5);
    std::vector<std::pair<double, std::string>> xs, ys;
    // Holes whose ordinate agrees to a tenth of a model unit share one text. The key is the
    // distance times ten, rounded, so 25.04 and 24.96 both map to 250.
    std::map<long, bool> seenX, seenY;
    for (const auto& h : f.holes) {
        const Pt c = P(h.centre.x(), h.centre.y());
        // A circle radius of at least 0.4 keeps small holes visible at small scales, and a 4-long
        // centre cross marks each hole.
        page.paths.push_back({Circle(c, std::max(0.4, h.diameter / 2 * k)), false, false, 0.35, {}});
        page.Line({c.x - 2, c.y}, {c.x + 2, c.y}, 0.13);
        page.Line({c.x, c.y - 2}, {c.x, c.y + 2}, 0.13);
        const double dx = h.centre.x() - x0, dy = h.centre.y() - y0;
        if (!seenX[std::lround(dx * 10)]) {
            seenX[std::lround(dx * 10)] = true;
            xs.emplace_back(c.x, Length(dx, info));
        }
        if (!seenY[std::lround(dy * 10)]) {
            seenY[std::lround(dy * 10)] = true;
            ys.emplace_back(c.y, Length(dy, info));
        }
    }
    // Bend lines are dash-dot. Each label sits 1 above the line's midpoint, turned to read upright
    // as in LinearDimension; a positive angle reads "down".
    for (const auto& b : f.bends) {
        const Pt a = P(b.x1, b.y1), c = P(b.x2, b.y2);
        page.Line(a, c, 0.25, {4, 1.5, 0.8, 1.5});
        const double angle = std::atan2(c.y - a.y, c.x - a.x) * 180 / 3.14159265358979323846;
        const double upright = angle > 90.01 ? angle - 180 : angle <= -89.99 ? angle + 180 : angle;
        page.Write({(a.x + c.x) / 2, (a.y + c.y) / 2 + 1}, "bend " + Fixed(std::abs(b.angle), 0) + "\xc2\xb0 " +
                                                               (b.angle >= 0 ? "down" : "up") + ", inner radius " +
                                                               Length(b.innerRadius, info),
                   kTextSize, Anchor::Middle, upright);
    }
    // Datums: the left and bottom edges; ordinates below and to the left of the outline.
    if (!xs.empty()) {
        // Each row gets a "0" at the datum edge, and the row is drawn 3 outside the outline.
        xs.insert(xs.begin(), {P(x0, y0).x, "0"});
        OrdinateRow(page, xs, P(x0, y0).y - 3, -1, false);
    }
    if (!ys.empty()) {
        ys.insert(ys.begin(), {P(x0, y0).y, "0"});
        OrdinateRow(page, ys, P(x0, y0).x - 3, -1, true);
    }
    page.Write({P(x0, y0).x - 4, P(x0, y1).y + 3}, "datum corner: left and bottom edges", kTextSize * 0.9);
    // The width goes 12 above the top edge. For the height, an offset of -12 on an upward line
    // puts it to the right of the right edge.
    LinearDimension(page, P(x0, y1), P(x1, y1), 12, Length(x1 - x0, info));
    LinearDimension(page, P(x1, y0), P(x1, y1), -12, Length(y1 - y0, info));
}

void DrawMember(Page& page, const Part& p, const SheetInfo& info, const Box& room, std::string& scale) {
    // size is the part's width when that width exceeds 1e-6, and 0 otherwise.
    const double length = p.length, size = std::max(p.width, 1e-6) > 1e-6 ? p.width : 0;
    double od = size;
    // The section's size from the designation's first figure when the part does not carry it.
    if (od <= 0) {
        const auto digit = p.designation.find_first_of("0123456789");
        // atof reads from the first digit onward, so a designation "CHS 42.4x2.6" gives 42.4.
        if (digit != std::string::npos) od = std::atof(p.designation.c_str() + digit);
    }
    // A length that is not positive, or is NaN, draws nothing and leaves the scale at "-".
    if (!(length > 0)) return;
    const double paper = info.imperial ? 25.4 : 1.0;
    // 20 is kept across and 60 up and down, for the length dimension above and the ordinate row
    // below.
    const double roomW = room.x1 - room.x0 - 20, roomH = room.y1 - room.y0 - 60;
    int n = 1;
    // The section counts as at least 1 unit tall when fitting the scale, and the bar is drawn at
    // least 2 high.
    const double k = FitScale(length, std::max(od, 1.0), roomW, roomH, paper, n);
    scale = "1:" + std::to_string(n);
    const double h = std::max(od * k, 2.0);
    const double ox = room.x0 + 10 + (roomW - length * k) / 2, oy = (room.y0 + room.y1) / 2 - h / 2;
    page.Rect(ox, oy, ox + length * k, oy + h, 0.5);
    page.Line({ox - 4, oy + h / 2}, {ox + length * k + 4, oy + h / 2}, 0.18, {6, 1.5, 1, 1.5});
    LinearDimension(page, {ox, oy + h}, {ox + length * k, oy + h}, 10, Length(length, info));
    page.Write({ox, oy - 8}, "start", kTextSize);
    page.Write({ox + length * k, oy - 8}, "end", kTextSize, Anchor::End);
    std::vector<std::pair<double, std::string>> zs;
    // A hole's position along the member is its centre's z, measured from the start.
    for (const auto& hole : p.holes) {
        const double x = ox + hole.centre.z() * k;
        page.Line({x, oy - 1}, {x, oy + h + 1}, 0.25);
        zs.emplace_back(x, Length(hole.centre.z(), info));
    }
    if (!zs.empty()) {
        zs.insert(zs.begin(), {ox, "0"});
        // The ordinate row runs 12 below the bar.
        OrdinateRow(page, zs, oy - 12, -1, false);
    }
    if (p.kind == PartKind::Rail)
        page.Write({ox, oy + h + 20}, "Drawn straight over its developed length: bend it to the bending sheet.",
                   kTextSize);
}

} // namespace

// The figures table flows from the top-left of the drawing area and may add pages. The part is
// drawn only on the first page, 8 right of the table. Title blocks come last so they cover every
// page, including the ones FlowTable added.
Sheet PartSheet(const Part& part, const PartReferences& refs, const SheetInfo& info) {
    Sheet sheet;
    sheet.title = "Part " + part.mark;
    sheet.pages.push_back(FramedPage(info));
    const Box area = DrawingArea(sheet.pages.front());
    Table figures;
    figures.caption = "Part " + part.mark;
    figures.headers = {"", ""};
    figures.widths = {26, 52};
    figures.rightAligned = {false, false};
    figures.rows = FigureRows(part, refs, info);
    for (auto& r : figures.rows)
        while (r[1].size() > 4 && TextWidth(r[1], kTextSize) > figures.widths[1] - 2) r[1] = "..." + r[1].substr(4);
    FlowTable(sheet, figures, {0, area.x0, area.y1}, [](const Page& p) { return DrawingArea(p); },
              [&] { return FramedPage(info); });
    const Box room{area.x0 + figures.Width() + 8, area.y0, area.x1, area.y1};
    // "-" remains when the drawing returns early.
    std::string scale = "-";
    if (part.flat) DrawPlate(sheet.pages.front(), part, info, room, scale);
    else DrawMember(sheet.pages.front(), part, info, room, scale);
    AddTitleBlocks(sheet, info, "Part " + part.mark + "  " + part.designation + "  " + part.grade, scale);
    return sheet;
}

} // namespace wb::sheets
