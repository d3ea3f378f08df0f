// The helix (R cos t, R sin t, c t) in closed form; the bending table from the polygon of its centre-line points.
#include "workbench/fabrication/sheets/HelixBending.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace wb::sheets {

namespace {

constexpr double kDeg = 180 / std::numbers::pi;

double SignedAngle(const Eigen::Vector3d& a, const Eigen::Vector3d& b, const Eigen::Vector3d& about) {
    return std::atan2(a.cross(b).dot(about.normalized()), a.dot(b));
}

} // namespace

HelixBending ComputeBending(const geometry::HelixRecord& r, double length, const BendingOptions& options) {
    const Eigen::Vector3d n = r.axis.normalized(), d = r.start - r.center;
    const double radius = (d - d.dot(n) * n).norm();
    if (!(radius > 1e-9) || !(std::abs(r.sweep) > 1e-9)) throw std::invalid_argument("the member is not helical");
    const double climb = std::abs(r.rise / r.sweep);  // per radian
    const double perRadian = std::hypot(radius, climb);
    HelixBending b;
    b.rightHand = r.sweep * r.rise >= 0;
    b.planRadius = radius;
    b.risePerTurn = 2 * std::numbers::pi * climb;
    const double recordLength = std::abs(r.sweep) * perRadian;
    b.developedLength = length > 0 ? length : recordLength;
    const double turn = b.developedLength / perRadian;  // radians
    b.sweep = turn * kDeg;
    b.pitch = std::atan2(climb, radius) * kDeg;
    b.curvatureRadius = perRadian * perRadian / radius;
    const double od = options.outerDiameter > 0 ? options.outerDiameter : 0;
    // A bender grips twice the tube's size; rounded up to whole tens of the unit's small measure.
    const double round = options.chordTolerance * 20;  // 10 mm or its inch equivalent
    b.tail = std::ceil(std::max(2 * od, round) / round) * round;
    b.stockLength = b.developedLength + 2 * b.tail;

    // The chord over a turn dt strays R (1 - cos(dt / 2)) from the helix at its middle.
    const double bySag = 2 * std::acos(std::max(-1.0, 1 - options.chordTolerance / radius));
    const double step = std::min(options.maxStep / kDeg, bySag);
    const int pieces = std::max(1, static_cast<int>(std::ceil(turn / step - 1e-9)));
    const double dt = turn / pieces;
    b.pointStep = dt * kDeg;
    b.chordDeviation = radius * (1 - std::cos(dt / 2));
    const double hand = b.rightHand ? 1 : -1;
    std::vector<Eigen::Vector3d> polygon;
    for (int i = 0; i <= pieces; ++i) {
        const double t = dt * i;
        CentrePoint p;
        p.turn = t * kDeg;
        p.along = t * perRadian;
        p.x = radius * std::cos(t);
        p.y = hand * radius * std::sin(t);
        p.z = climb * t;
        b.points.push_back(p);
        polygon.emplace_back(p.x, p.y, p.z);
    }

    // Feed, rotate, bend along the polygon: each bend takes R tan(angle / 2) from the straights beside it.
    b.bendRadius = options.bendRadius > 0 ? options.bendRadius : 3 * od;
    std::vector<double> angle(polygon.size(), 0.0);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        angle[i] = std::acos(std::clamp((polygon[i] - polygon[i - 1]).normalized().dot(
                                            (polygon[i + 1] - polygon[i]).normalized()),
                                        -1.0, 1.0));
    const auto tangentLength = [&](std::size_t i) { return b.bendRadius * std::tan(angle[i] / 2); };
    Eigen::Vector3d lastPlane = Eigen::Vector3d::Zero();
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        const Eigen::Vector3d in = polygon[i] - polygon[i - 1];
        BendStep s;
        s.feed = in.norm() - tangentLength(i - 1) - (i + 1 < polygon.size() ? tangentLength(i) : 0.0);
        if (i + 1 < polygon.size()) {
            const Eigen::Vector3d out = polygon[i + 1] - polygon[i], plane = in.cross(out);
            s.bend = angle[i] * kDeg;
            if (lastPlane.squaredNorm() > 0) s.rotation = SignedAngle(lastPlane, plane, in) * kDeg;
            lastPlane = plane;
        }
        b.steps.push_back(s);
    }
    return b;
}

} // namespace wb::sheets
