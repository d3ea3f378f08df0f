// The cut line is made of the solid's edges on the tube's outside near the end that border a face off the outside
// (the end face, the cope): seams and the joins of the wall's pieces border the outside on both sides. Its points are
// sorted round the tube and taken at even steps.
#include "workbench/fabrication/sheets/CopeLine.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb::sheets {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Sample {
    double angle, along;  // angle right-hand about the way out of the end; centre-line position
};

} // namespace

double AlongAt(const UnrolledCut& cut, double around) {
    const auto& l = cut.line;
    if (l.empty()) return 0;
    const double c = cut.circumference;
    around = std::fmod(std::fmod(around, c) + c, c);
    const auto it = std::upper_bound(l.begin(), l.end(), around,
                                     [](double a, const UnrolledPoint& p) { return a < p.around; });
    const UnrolledPoint& hi = it == l.end() ? UnrolledPoint{l.front().around + c, l.front().along} : *it;
    const UnrolledPoint& lo = it == l.begin() ? UnrolledPoint{l.back().around - c, l.back().along} : *(it - 1);
    if (hi.around - lo.around < 1e-12) return lo.along;
    return lo.along + (hi.along - lo.along) * (around - lo.around) / (hi.around - lo.around);
}

std::optional<UnrolledCut> UnrollCope(const TopoDS_Shape& solid, const TubeSurface& tube, TubeEnd end, double margin) {
    const double r = tube.Radius(), half = tube.Length() / 2;
    const double tolerance = std::max(1e-4, r * 1e-4);
    // Whether a face lies on the tube's outside, by a point inside its parameter bounds.
    const auto onOutside = [&](const TopoDS_Face& f) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        BRepAdaptor_Surface s(f);
        return std::abs(tube.Locate(s.Value((u0 + u1) / 2, (v0 + v1) / 2)).distance - r) < tolerance;
    };
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<Sample> samples;
    for (int e = 1; e <= edgeFaces.Extent(); ++e) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(e));
        if (BRep_Tool::Degenerated(edge)) continue;
        bool bordersOff = false;
        for (const TopoDS_Shape& f : edgeFaces(e))
            if (!onOutside(TopoDS::Face(f))) bordersOff = true;
        if (!bordersOff) continue;
        BRepAdaptor_Curve c(edge);
        // Dense enough that a sharp tip of the cut is not cut short between two samples.
        const int n = c.GetType() == GeomAbs_Line
                          ? 1
                          : std::clamp(static_cast<int>(GCPnts_AbscissaPoint::Length(c) / (r * 0.004)), 160, 4000);
        std::vector<Sample> here;
        double lo = 1e300, hi = -1e300;
        bool onWall = true;
        for (int i = 0; i <= n && onWall; ++i) {
            const gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / n);
            const TubeSurface::Where w = tube.Locate(p);
            const bool nearEnd = end == TubeEnd::End ? w.along > half : w.along < half;
            onWall = std::abs(w.distance - r) < tolerance && nearEnd;
            const double angle = end == TubeEnd::End ? w.angle : std::fmod(kTwoPi - w.angle, kTwoPi);
            here.push_back({angle, w.along});
        }
        if (!onWall) continue;
        // An edge along the tube keeps its angle: a seam, no part of the cut (its end on the cut is another's too).
        for (const Sample& s : here) {
            lo = std::min(lo, s.angle);
            hi = std::max(hi, s.angle);
        }
        const double span = std::min(hi - lo, kTwoPi - (hi - lo));
        if (span < 1e-3 && n > 1) continue;
        if (n == 1 && span < 1e-3) continue;
        samples.insert(samples.end(), here.begin(), here.end());
    }
    if (samples.size() < 8) return std::nullopt;
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.angle < b.angle; });

    // Centre-line position of the cut at an angle, from its two neighbouring samples.
    const auto alongAt = [&](double angle) {
        const auto it = std::lower_bound(samples.begin(), samples.end(), angle,
                                         [](const Sample& s, double a) { return s.angle < a; });
        const Sample hi = it == samples.end() ? Sample{samples.front().angle + kTwoPi, samples.front().along} : *it;
        const Sample lo = it == samples.begin() ? Sample{samples.back().angle - kTwoPi, samples.back().along} : *(it - 1);
        if (hi.angle - lo.angle < 1e-12) return lo.along;
        return lo.along + (hi.along - lo.along) * (angle - lo.angle) / (hi.angle - lo.angle);
    };
    const int steps = 2880;
    std::vector<double> at(steps);
    for (int i = 0; i < steps; ++i) at[i] = alongAt(kTwoPi * i / steps);
    // Shortest and longest points of the cut, seen from the end: the tip sticks out furthest.
    const double sign = end == TubeEnd::End ? 1 : -1;
    double shortest = 1e300, tip = -1e300;
    for (double a : at) {
        shortest = std::min(shortest, sign * a);
        tip = std::max(tip, sign * a);
    }
    if (tip - shortest < 0.01) return std::nullopt;  // square: the saw cuts it without a template
    const double base = sign * (shortest - margin);  // centre-line position of the base line

    UnrolledCut cut;
    cut.outerDiameter = 2 * r;
    cut.circumference = kTwoPi * r;
    cut.baseBack = tip - (shortest - margin);
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < steps; ++i) {
        const double angle = kTwoPi * i / steps;
        const double wallAngle = end == TubeEnd::End ? angle : std::fmod(kTwoPi - angle, kTwoPi);
        const double mid = (base + at[i]) / 2;
        const double along = sign * (at[i] - base) * tube.WallFactor(mid, wallAngle);
        cut.line.push_back({r * angle, along});
        lo = std::min(lo, along);
        hi = std::max(hi, along);
    }
    cut.depth = hi - lo;
    return cut;
}

} // namespace wb::sheets
