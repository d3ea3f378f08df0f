// A printed sheet as lines and text in millimetres on the paper, which the PDF and SVG writers both draw.
#pragma once

#include <string>
#include <vector>

namespace wb::sheets {

// Paper millimetres, origin at the sheet's lower left corner, y up.
struct Pt {
    double x = 0, y = 0;
};

struct Path {
    std::vector<Pt> points;
    bool closed = false;
    bool filled = false;        // filled black (arrow heads, tile marks)
    double width = 0.25;        // line width, mm
    std::vector<double> dash;   // on, off, ... in mm; empty: solid
};

enum class Anchor { Start, Middle, End };

struct Text {
    Pt at;              // the baseline's start, middle or end as `anchor` says
    std::string text;   // UTF-8; printable Latin-1 only
    double size = 3.5;  // font size, mm
    Anchor anchor = Anchor::Start;
    double angle = 0;   // degrees, counter-clockwise
};

struct Page {
    double width = 297, height = 210;
    std::vector<Path> paths;
    std::vector<Text> texts;

    void Line(Pt a, Pt b, double width = 0.25, std::vector<double> dash = {}) {
        paths.push_back({{a, b}, false, false, width, std::move(dash)});
    }
    void Rect(double x0, double y0, double x1, double y1, double width = 0.25) {
        paths.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, false, width, {}});
    }
    void Write(Pt at, std::string text, double size = 3.5, Anchor anchor = Anchor::Start, double angle = 0) {
        texts.push_back({at, std::move(text), size, anchor, angle});
    }
};

// A document of one or more pages.
struct Sheet {
    std::string title;
    std::vector<Page> pages;
};

// The box a text covers on the paper (unrotated texts; a rotated one gives the box of its turned outline).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Width of the text in the sheets' font (the PDF's standard sans serif), mm.
double TextWidth(const std::string& text, double size);
Box TextBox(const Text& t);

// Paper sizes, landscape, mm.
inline constexpr double kA4Long = 297, kA4Short = 210;
inline constexpr double kLetterLong = 279.4, kLetterShort = 215.9;

} // namespace wb::sheets
