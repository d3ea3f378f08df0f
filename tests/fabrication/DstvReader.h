// A reader of the NC files' subset the shop package uses, written from the interface's published description:
// blocks named by two letters at the start of a line, their data lines indented, "**" lines remarks.
#pragma once

#include <string>
#include <vector>

namespace fabrication_test {

struct NcPoint {
    std::string face;
    double x = 0, y = 0, radius = 0;
};

struct NcFile {
    // ST: the header's fields in their order.
    std::string order, drawing, phase, piece, grade;
    int quantity = 0;
    std::string profile, code;
    double length = 0, height = 0, width = 0, flangeThickness = 0, webThickness = 0, radius = 0;
    double massPerMetre = 0, paintPerMetre = 0;
    double webStartCut = 0, webEndCut = 0, flangeStartCut = 0, flangeEndCut = 0;
    std::vector<std::string> texts;
    struct Hole {
        std::string face;
        double x = 0, y = 0, diameter = 0;
    };
    std::vector<Hole> holes;                      // BO
    std::vector<NcPoint> outer;                   // AK
    std::vector<std::vector<NcPoint>> inner;      // IK
    std::vector<std::vector<double>> bends;       // KA: x1 y1 x2 y2 angle radius
    std::vector<std::string> marks;               // SI: the signed text
    bool ended = false;                           // EN
};

// Throws std::runtime_error naming the line that does not fit.
NcFile ReadNc(const std::string& text);

// Area inside a contour whose points may begin arcs (radius > 0 counter-clockwise, < 0 clockwise, on the minor arc).
double NcContourArea(const std::vector<NcPoint>& c);

} // namespace fabrication_test
