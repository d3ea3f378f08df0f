// Views on the left at one standard scale, the parts table and the weld symbols on the right. Balloons stand on a
// ring round the plan, spread so that none meets another, each with its leader to a piece of its mark.
#include "workbench/fabrication/sheets/AssemblyDrawing.h"

#include "workbench/fabrication/sheets/Dimensions.h"
#include "workbench/fabrication/sheets/Projection.h"
#include "workbench/fabrication/sheets/WeldSymbol.h"

#include <gp.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb::sheets {

namespace {

constexpr double kBalloon = 3.4;  // radius, mm

void DrawView(Page& page, const ViewLines& v, double k, Pt origin) {
    for (const auto& [a, b] : v.lines)
        page.Line({origin.x + (a.x - v.extent.x0) * k, origin.y + (a.y - v.extent.y0) * k},
                  {origin.x + (b.x - v.extent.x0) * k, origin.y + (b.y - v.extent.y0) * k}, 0.18);
}

} // namespace

Sheet AssemblyDrawing(const AssemblyContent& c, const SheetInfo& info) {
    Sheet sheet;
    sheet.title = c.title;
    sheet.pages.push_back(FramedPage(info));
    const Box area = DrawingArea(sheet.pages.front());
    const std::string u = info.Unit();
    const int dec = info.imperial ? 2 : 0;

    Table parts;
    parts.caption = "Parts";
    parts.headers = {"Mark", "Qty", "Designation", "Grade", "Length", "kg each"};
    parts.widths = {12, 9, 30, 17, 18, 16};
    parts.rightAligned = {false, true, false, false, true, true};
    for (const auto& r : c.parts) {
        std::string designation = r.designation;
        while (designation.size() > 4 && TextWidth(designation, kTextSize) > parts.widths[2] - 2)
            designation = designation.substr(0, designation.size() - 4) + "..";
        parts.rows.push_back({r.mark, std::to_string(r.quantity), designation, r.grade,
                              r.length > 0 ? Fixed(r.length, dec) : "", Fixed(r.mass, 2)});
    }
    const double tableX = area.x1 - parts.Width();
    const auto tableArea = [&](const Page& p) {
        const Box a = DrawingArea(p);
        return Box{a.x1 - parts.Width(), a.y0, a.x1, a.y1};
    };
    const auto newPage = [&] { return FramedPage(info); };
    FlowPosition at = FlowTable(sheet, parts, {0, tableX, area.y1}, tableArea, newPage);

    // Shop welds: one symbol per kind, with its count and length.
    if (!c.welds.empty()) {
        const double need = 8 + 10.0 * static_cast<double>(c.welds.size());
        if (at.top - need < tableArea(sheet.pages[at.page]).y0) {
            sheet.pages.push_back(newPage());
            at = {sheet.pages.size() - 1, tableX, area.y1};
        }
        Page& page = sheet.pages[at.page];
        page.Write({tableX, at.top - 4}, info.imperial ? "Shop welds (AWS A2.4)" : "Shop welds (ISO 2553)", 3.4);
        double y = at.top - 14;
        for (const auto& w : c.welds) {
            WeldSymbol(page, {tableX + 2, y}, w.throat, info.imperial);
            page.Write({tableX + 32, y + 4}, w.assembly + ": " + std::to_string(w.count) + " x " + w.type + ", " +
                                                 Fixed(w.length, dec) + " " + u,
                       kTextSize);
            y -= 10;
        }
    }

    // Views: plan seen from above, elevation from the front, both at one scale.
    const double deflection = info.imperial ? 0.04 : 1.0;
    const gp_Ax2 planAxes(gp::Origin(), gp::DZ(), gp::DX()), elevationAxes(gp::Origin(), -gp::DY(), gp::DX());
    const ViewLines plan = Project(c.shapes, planAxes, deflection);
    const ViewLines elevation = Project(c.shapes, elevationAxes, deflection);
    Page& page = sheet.pages.front();
    std::string scale = "-";
    if (!plan.lines.empty() && !elevation.lines.empty()) {
        const double planW = plan.extent.x1 - plan.extent.x0, planH = plan.extent.y1 - plan.extent.y0;
        const double elevW = elevation.extent.x1 - elevation.extent.x0, elevH = elevation.extent.y1 - elevation.extent.y0;
        const double roomW = tableX - 8 - area.x0, roomH = area.y1 - area.y0;
        int n = 1;
        const double k = FitScale(planW + elevW, std::max(planH, elevH), roomW - 70, roomH - 40,
                                  info.imperial ? 25.4 : 1.0, n);
        scale = "1:" + std::to_string(n);
        const double ringR = std::hypot(planW, planH) * k / 2 + 8;
        const Pt planCentre{area.x0 + ringR + 2, area.y0 + 26 + std::max(ringR, planH * k / 2)};
        const Pt planOrigin{planCentre.x - planW * k / 2, planCentre.y - planH * k / 2};
        const Pt elevOrigin{planCentre.x + ringR + 24, area.y0 + 16};
        DrawView(page, plan, k, planOrigin);
        DrawView(page, elevation, k, elevOrigin);
        TextPlacer placer(page);
        placer.Place({{{planCentre.x, std::min(planCentre.y + ringR + 6, area.y1 - 4)}, "Plan", 3.5, Anchor::Middle}});
        placer.Place({{{elevOrigin.x, std::min(elevOrigin.y + elevH * k + 4, area.y1 - 4)}, "Elevation", 3.5}});

        // Balloons by their leaders' angle round the plan, pushed apart to keep a balloon's width between them.
        struct Placed {
            double angle;
            Pt target;
            std::string mark;
        };
        std::vector<Placed> balloons;
        for (const auto& b : c.balloons) {
            const Pt p = ProjectPoint(b.at, planAxes);
            const Pt target{planOrigin.x + (p.x - plan.extent.x0) * k, planOrigin.y + (p.y - plan.extent.y0) * k};
            balloons.push_back({std::atan2(target.y - planCentre.y, target.x - planCentre.x), target, b.mark});
        }
        std::sort(balloons.begin(), balloons.end(), [](const Placed& a, const Placed& b) { return a.angle < b.angle; });
        const double gap = (2 * kBalloon + 1.2) / ringR;
        for (std::size_t i = 1; i < balloons.size(); ++i)
            balloons[i].angle = std::max(balloons[i].angle, balloons[i - 1].angle + gap);
        for (const Placed& b : balloons) {
            const Pt centre{planCentre.x + ringR * std::cos(b.angle), planCentre.y + ringR * std::sin(b.angle)};
            page.paths.push_back({Circle(centre, kBalloon, 32), true, false, 0.25, {}});
            const double d = std::hypot(b.target.x - centre.x, b.target.y - centre.y);
            if (d > kBalloon) {
                const Pt edge{centre.x + (b.target.x - centre.x) * kBalloon / d,
                              centre.y + (b.target.y - centre.y) * kBalloon / d};
                page.Line(edge, b.target, 0.18);
                page.paths.push_back({Circle(b.target, 0.45, 8), true, true, 0.1, {}});
            }
            double size = kTextSize;
            while (TextWidth(b.mark, size) > 2 * kBalloon - 0.8 && size > 1.6) size -= 0.2;
            page.Write({centre.x, centre.y - size * 0.35}, b.mark, size, Anchor::Middle);
        }

        // Overall dimensions: the diameter under the plan, the level difference beside the elevation.
        if (c.diameter) {
            const double half = *c.diameter / 2 * k, y = planCentre.y - ringR - 7;
            LinearDimension(page, {planCentre.x - half, y + 2}, {planCentre.x + half, y + 2}, -2,
                            "\xc3\x98 " + Fixed(*c.diameter, dec) + " " + u);
        }
        if (c.levelDifference) {
            const double x = elevOrigin.x + elevW * k + 6;
            LinearDimension(page, {x, elevOrigin.y}, {x, elevOrigin.y + *c.levelDifference * k}, -2,
                            Fixed(*c.levelDifference, dec) + " " + u);
        }
        if (c.rotation)
            placer.Place({{{planCentre.x - ringR, area.y0 + 2}, "Rotation " + Fixed(*c.rotation, 1) + "\xc2\xb0",
                           kTextSize}});
    }
    AddTitleBlocks(sheet, info, c.title, scale);
    return sheet;
}

} // namespace wb::sheets
