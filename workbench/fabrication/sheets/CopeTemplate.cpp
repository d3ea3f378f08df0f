// The template is drawn once on a canvas in paper millimetres at full size, then cut into page tiles that overlap,
// each tile with its check bar so every printed page can be checked for scaling.
#include "workbench/fabrication/sheets/CopeTemplate.h"

#include <algorithm>
#include <cmath>

namespace wb::sheets {

namespace {

constexpr double kOverlap = 10;    // tiles share this much
constexpr double kBarStrip = 16;   // the check bar's strip at the bottom of every page

// The segment a-b clipped to the box, or none (Liang-Barsky).
bool Clip(Pt& a, Pt& b, const Box& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < 1e-15) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Pt a0 = a;
    a = {a0.x + t0 * dx, a0.y + t0 * dy};
    b = {a0.x + t1 * dx, a0.y + t1 * dy};
    return true;
}

// A dimension with ticks at both ends, its text above the line's middle.
void Dimension(Page& p, Pt a, Pt b, const std::string& text) {
    p.Line(a, b, 0.25);
    for (const Pt& e : {a, b}) p.Line({e.x - 1.2, e.y - 1.2}, {e.x + 1.2, e.y + 1.2}, 0.35);
    p.Write({(a.x + b.x) / 2, a.y + 1.2}, text, kTextSize, Anchor::Middle);
}

// The bar that proves the scale: 100 mm, or 4 in, with a tick each 10 mm or inch and its ends numbered.
void CheckBar(Page& p, Pt at, bool imperial) {
    const double length = imperial ? 101.6 : 100, tick = imperial ? 25.4 : 10;
    const int ticks = imperial ? 4 : 10;
    p.Line(at, {at.x + length, at.y}, 0.35);
    for (int i = 0; i <= ticks; ++i) {
        const double x = at.x + tick * i, h = (i == 0 || i == ticks) ? 3 : 1.5;
        p.Line({x, at.y}, {x, at.y + h}, 0.25);
    }
    p.Write({at.x, at.y + 4}, "0", kTextSize, Anchor::Middle);
    p.Write({at.x + length, at.y + 4}, imperial ? "4" : "100", kTextSize, Anchor::Middle);
    p.Write({at.x + length + 6, at.y + 0.5},
            imperial ? "Check: this bar measures 4 in when printed at 100 %"
                     : "Check: this bar measures 100 mm when printed at 100 %",
            kTextSize);
}

} // namespace

Sheet CopeTemplate(const UnrolledCut& cut, const PartInfo& part, const std::string& endName, const SheetInfo& info) {
    const double k = info.imperial ? 25.4 : 1.0;  // paper millimetres per document unit
    const int dec = info.imperial ? 3 : 1;
    const std::string u = " " + info.Unit();
    const double w = cut.circumference * k;
    double top = 0;
    for (const UnrolledPoint& p : cut.line) top = std::max(top, p.along * k);
    const double h = std::ceil(top + 12);

    // The canvas: the base line's left end at (0, 0), the cut above it.
    Page canvas;
    canvas.Rect(0, 0, w, h, 0.35);
    canvas.paths.push_back({{{w, 0}, {w + kOverlap, 0}, {w + kOverlap, h}, {w, h}}, false, false, 0.25, {2, 1.5}});
    canvas.Write({w + kOverlap / 2 + 1, h / 2}, "glue under 0 deg", kTextSize, Anchor::Middle, 90);
    static const char* const quadrant[] = {"0\xc2\xb0", "90\xc2\xb0", "180\xc2\xb0", "270\xc2\xb0", "360\xc2\xb0"};
    for (int q = 0; q <= 4; ++q) {
        const double x = w * q / 4;
        if (q > 0 && q < 4) canvas.Line({x, 0}, {x, h}, 0.18, {3, 1.5, 0.5, 1.5});
        canvas.Write({x, -5}, quadrant[q], kTextSize, Anchor::Middle);
    }
    std::vector<Pt> line;
    for (const UnrolledPoint& p : cut.line) line.push_back({p.around * k, p.along * k});
    line.push_back({w, cut.line.front().along * k});
    canvas.paths.push_back({line, false, false, 0.5, {}});
    // Waste above the cut where it lies lowest, the stock below.
    const auto lowest = std::min_element(cut.line.begin(), cut.line.end(),
                                         [](const UnrolledPoint& a, const UnrolledPoint& b) { return a.along < b.along; });
    const auto highest = std::max_element(cut.line.begin(), cut.line.end(),
                                          [](const UnrolledPoint& a, const UnrolledPoint& b) { return a.along < b.along; });
    canvas.Write({highest->around * k, std::min(h - 4, highest->along * k + 3)}, "waste", kTextSize, Anchor::Middle);
    canvas.Write({lowest->around * k, std::max(3.0, lowest->along * k - 6)}, "keep", kTextSize, Anchor::Middle);
    Dimension(canvas, {0, -14}, {w, -14},
              "Circumference (pi x OD) " + Fixed(cut.circumference, dec + 1) + u);
    canvas.Write({0, -21}, "Base line (bottom edge): square round the tube, " + Fixed(cut.baseBack, dec) + u +
                               " back from the cut's longest point. 0 deg on top of the member as built, the angle "
                               "turning clockwise seen from the end.",
                 2.5);
    canvas.Write({0, h + 4},
                 "Coping template " + part.mark + " " + endName + " end, " + part.designation + ", OD " +
                     Fixed(cut.outerDiameter, dec) + u + ", wrap with this side out, seam at 0 deg",
                 3.2);

    // Paper room for the canvas on each page: above the check bar's strip, below the border.
    Page first = FramedPage(info);
    const Box area = DrawingArea(first);
    const double roomW = area.x1 - area.x0, roomH = area.y1 - area.y0 - kBarStrip;
    const Box extent{-2, -24, w + kOverlap + 2, h + 9};
    const double ew = extent.x1 - extent.x0, eh = extent.y1 - extent.y0;
    const int cols = ew <= roomW ? 1 : static_cast<int>(std::ceil((ew - kOverlap) / (roomW - kOverlap)));
    const int rows = eh <= roomH ? 1 : static_cast<int>(std::ceil((eh - kOverlap) / (roomH - kOverlap)));
    const bool tiled = cols * rows > 1;

    Sheet sheet;
    sheet.title = "Coping template " + part.mark + " " + endName;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Page page = FramedPage(info);
            const Box tile{extent.x0 + col * (roomW - kOverlap), extent.y0 + row * (roomH - kOverlap),
                           extent.x0 + col * (roomW - kOverlap) + roomW, extent.y0 + row * (roomH - kOverlap) + roomH};
            // Canvas to paper: the tile's lower left at the area's lower left above the bar strip.
            const double dx = area.x0 - tile.x0, dy = area.y0 + kBarStrip - tile.y0;
            for (const Path& p : canvas.paths) {
                for (std::size_t i = 0; i + 1 < p.points.size() + (p.closed ? 1 : 0); ++i) {
                    Pt a = p.points[i], b = p.points[(i + 1) % p.points.size()];
                    if (!Clip(a, b, tile)) continue;
                    page.paths.push_back({{{a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}}, false, false, p.width, p.dash});
                }
            }
            for (const Text& t : canvas.texts) {
                const Box b = TextBox(t);
                if (b.x0 < tile.x0 || b.x1 > tile.x1 || b.y0 < tile.y0 || b.y1 > tile.y1) {
                    // A text is printed whole on the tile that holds its start.
                    if (!(t.at.x >= tile.x0 && t.at.x < tile.x1 && t.at.y >= tile.y0 && t.at.y < tile.y1)) continue;
                }
                Text moved = t;
                moved.at = {t.at.x + dx, t.at.y + dy};
                page.texts.push_back(moved);
            }
            if (tiled) {
                // Marks at the tile's corners, where the next tile's marks lie over them.
                for (const double x : {tile.x0 + kOverlap / 2, tile.x1 - kOverlap / 2})
                    for (const double y : {tile.y0 + kOverlap / 2, tile.y1 - kOverlap / 2}) {
                        page.Line({x + dx - 3, y + dy}, {x + dx + 3, y + dy}, 0.25);
                        page.Line({x + dx, y + dy - 3}, {x + dx, y + dy + 3}, 0.25);
                    }
                page.Write({area.x1 - 2, area.y0 + 10},
                           "Tile row " + std::to_string(row + 1) + " of " + std::to_string(rows) + ", column " +
                               std::to_string(col + 1) + " of " + std::to_string(cols) + ": lay the crosses over each other",
                           kTextSize, Anchor::End);
            }
            CheckBar(page, {area.x0 + 2, area.y0 + 4}, info.imperial);
            sheet.pages.push_back(std::move(page));
        }
    AddTitleBlocks(sheet, info, "Coping template " + part.mark + " " + endName + " end", "1:1");
    return sheet;
}

} // namespace wb::sheets
