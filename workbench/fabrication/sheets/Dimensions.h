// Drawing helpers shared by the part and assembly drawings: dimension lines, circles, arcs by bulge, and a placer
// that keeps each new text clear of the texts already on the page.
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <string>
#include <vector>

namespace wb::sheets {

// A linear dimension between a and b, its line offset by `offset` to the left of a->b, its text above the line's
// middle; extension lines from the points to the dimension line.
void LinearDimension(Page& page, Pt a, Pt b, double offset, const std::string& text);
std::vector<Pt> Circle(Pt centre, double radius, int pieces = 48);
// The points of a polyline piece from a to b with a bulge (tangent of a quarter of its turn), a excluded.
std::vector<Pt> BulgePoints(Pt a, Pt b, double bulge);

// The standard scale 1:n (n in 1, 2, 5, 10, 20, 25, 50, 100, 200) that fits `size` paper millimetres' worth of
// model into `room`; `paperPerModel` converts model units to paper millimetres at full size.
double FitScale(double modelW, double modelH, double roomW, double roomH, double paperPerModel, int& denominator);

// Texts placed one by one, each at the first of its candidate positions where it meets no text placed before.
class TextPlacer {
public:
    explicit TextPlacer(Page& page);
    // Answers false (and places nothing) when every candidate meets a placed text.
    bool Place(const std::vector<Text>& candidates);
    void Reserve(const Box& box) { taken_.push_back(box); }

private:
    Page& page_;
    std::vector<Box> taken_;
};

} // namespace wb::sheets
