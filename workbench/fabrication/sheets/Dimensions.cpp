// Dimension texts sit on their lines' left side, so a text never lies on its own dimension line.
#include "workbench/fabrication/sheets/Dimensions.h"

#include "workbench/fabrication/sheets/SheetLayout.h"

#include <cmath>
#include <numbers>

namespace wb::sheets {

// The normal (nx, ny) is a->b turned a quarter counter-clockwise, so a positive offset puts the
// dimension line on the left. For example, a = (0,0), b = (10,0) and offset 12 give the normal
// (0,1), a dimension line from (0,12) to (10,12), and extension lines up to y = 13.5.
void LinearDimension(Page& page, Pt a, Pt b, double offset, const std::string& text) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Coincident points give no direction for the normal, so nothing is drawn.
    if (len < 1e-9) return;
    const double nx = -dy / len, ny = dx / len;
    const Pt da{a.x + nx * offset, a.y + ny * offset}, db{b.x + nx * offset, b.y + ny * offset};
    // Extension lines run 1.5 past the dimension line, on the far side from the points, whichever
    // sign the offset has.
    const double over = offset > 0 ? 1.5 : -1.5;
    page.Line(a, {da.x + nx * over, da.y + ny * over}, 0.18);
    page.Line(b, {db.x + nx * over, db.y + ny * over}, 0.18);
    page.Line(da, db, 0.25);
    // Each end gets a 0.35-wide tick of 1.1 along the line plus 1.1 along the normal each way, so
    // it crosses the dimension line at 45 degrees.
    for (const Pt& e : {da, db})
        page.Line({e.x - 1.1 * (dx / len) - 1.1 * nx, e.y - 1.1 * (dy / len) - 1.1 * ny},
                  {e.x + 1.1 * (dx / len) + 1.1 * nx, e.y + 1.1 * (dy / len) + 1.1 * ny}, 0.35);
    // A line drawn right to left at 180 degrees gets its text at 0, and a downward line at -90
    // gets it at 90. The small margins keep an exactly vertical upward line at 90.
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    // Read from below or from the right.
    if (angle > 90.01 || angle <= -89.99) angle += angle > 0 ? -180 : 180;
    const Pt mid{(da.x + db.x) / 2, (da.y + db.y) / 2};
    // The text's baseline 0.8 mm off the line, on the side its upright reading puts above.
    const double turn = angle * std::numbers::pi / 180;
    // The shift follows the text's own turned angle, not the line's normal, so after a half-turn
    // flip the text still sits on the side that reads as above.
    page.Write({mid.x - std::sin(turn) * 0.8, mid.y + std::cos(turn) * 0.8}, text, kTextSize, Anchor::Middle, angle);
}

// Makes pieces + 1 points, and the last one repeats the first (t = 2π), so the polyline closes
// without a closed flag. With the default 48 pieces, the points lie 7.5 degrees apart.
std::vector<Pt> Circle(Pt c, double r, int pieces) {
    std::vector<Pt> out;
    for (int i = 0; i <= pieces; ++i) {
        const double t = 2 * std::numbers::pi * i / pieces;
        out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return out;
}

// With bulge = tan(turn / 4), a bulge of 1 gives a half circle (turn π) whose radius is half the
// chord. A bulge of zero is a straight piece, so only b is returned.
std::vector<Pt> BulgePoints(Pt a, Pt b, double bulge) {
    if (std::abs(bulge) < 1e-9) return {b};
    const double turn = 4 * std::atan(bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double r = chord / (2 * std::sin(std::abs(turn) / 2));
    // The centre lies left of a->b for a counter-clockwise arc shorter than half a turn.
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // h is the centre's distance from the chord's midpoint. Past half a turn the centre moves to
    // the other side, hence the negated sign. For a bulge of 1, cos(π/2) = 0 puts the centre on
    // the midpoint.
    const double h = r * std::cos(std::abs(turn) / 2) * (std::abs(turn) > std::numbers::pi ? -1 : 1);
    const double ux = -(b.y - a.y) / chord, uy = (b.x - a.x) / chord;
    const double side = turn > 0 ? 1 : -1;
    const Pt c{mx + ux * h * side, my + uy * h * side};
    const double start = std::atan2(a.y - c.y, a.x - c.x);
    // Uses one point per 7.5 degrees (π/24) of turn, and at least 2. A half circle gives 24 + 1 =
    // 25 points.
    const int n = std::max(2, static_cast<int>(std::abs(turn) / (std::numbers::pi / 24)) + 1);
    std::vector<Pt> out;
    for (int i = 1; i <= n; ++i) {
        const double t = start + turn * i / n;
        out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    // Setting the last point exactly to b leaves no rounding gap before the next piece starts at
    // b.
    out.back() = b;
    return out;
}

// Tries the scales from full size down and returns the first one that fits both ways; k is paper
// millimetres per model unit. Example: a 3000-wide part in a 250-wide room with paperPerModel 1
// gives 300 at 1:10, which is too wide, and 150 at 1:20, which fits, so the denominator is 20 and
// k is 0.05.
double FitScale(double modelW, double modelH, double roomW, double roomH, double paperPerModel, int& denominator) {
    for (const int n : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500}) {
        const double k = paperPerModel / n;
        if (modelW * k <= roomW && modelH * k <= roomH) {
            denominator = n;
            return k;
        }
    }
    // When no listed scale fits, 1:1000 is returned without checking that it fits.
    denominator = 1000;
    return paperPerModel / 1000;
}

// Seeds the taken boxes from the texts already on the page. A text written to the page afterwards
// by other means is only avoided if it is passed to Reserve.
TextPlacer::TextPlacer(Page& page) : page_(page) {
    for (const Text& t : page.texts) taken_.push_back(TextBox(t));
}

bool TextPlacer::Place(const std::vector<Text>& candidates) {
    for (const Text& t : candidates) {
        // The candidate's box grows by 0.4 on each side and 0.3 above and below, and that grown
        // box is what gets stored. Two placed texts therefore keep both margins between them,
        // while a seeded text keeps only the new candidate's margin.
        Box b = TextBox(t);
        b.x0 -= 0.4;
        b.x1 += 0.4;
        b.y0 -= 0.3;
        b.y1 += 0.3;
        bool free = true;
        for (const Box& o : taken_)
            if (o.Overlaps(b)) {
                free = false;
                break;
            }
        if (!free) continue;
        taken_.push_back(b);
        page_.texts.push_back(t);
        return true;
    }
    return false;
}

} // namespace wb::sheets
