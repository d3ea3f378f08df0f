// Element axes from creation records, on Eigen.
#include "workbench/modelserver/ElementFrame.h"

#include "component/host/HostError.h"

#include <Eigen/Dense>

#include <cmath>
#include <string>

namespace wb {

namespace {

using Eigen::Vector3d;

// Reads the first three array items as doubles; a short array or a non-number throws a json
// exception, which ElementAxes turns into a Degenerate error.
Vector3d V(const nlohmann::json& a) { return {a.at(0).get<double>(), a.at(1).get<double>(), a.at(2).get<double>()}; }
host::Vector A(const Vector3d& v) { return {v.x(), v.y(), v.z()}; }

[[noreturn]] void Degenerate(const ElementRecord& e, const std::string& why) {
    throw host::HostError(host::errInvalidArgument,
                          "element " + std::to_string(e.id) + " has no axes of its own: " + why);
}

Vector3d Unit(const ElementRecord& e, const Vector3d& v, const char* what) {
    const double n = v.norm();
    // The negated test also rejects a NaN norm, and isfinite rejects an infinite one, so a vector
    // like (0,0,0) throws.
    if (!(n > 1e-12) || !std::isfinite(n)) Degenerate(e, std::string(what) + " is a zero vector");
    return v / n;
}

// z fixed; x made square to it.
ElementFrame FromNormal(const ElementRecord& e, const Vector3d& origin, const Vector3d& normal, const Vector3d& xDir) {
    const Vector3d z = Unit(e, normal, "the normal");
    // The part of xDir along z is removed: normal (0,0,1) with xDir (1,0,1) gives x = (1,0,0); an
    // xDir parallel to the normal leaves zero and throws.
    const Vector3d x = Unit(e, xDir - xDir.dot(z) * z, "the x direction (parallel to the normal)");
    return {A(origin), A(x), A(z.cross(x)), A(z)};
}

} // namespace

host::Point ElementFrame::ToModel(const host::Point& v, bool isVector) const {
    host::Point out{};
    // For a vector the origin is left out, so only the axes apply: with origin (10,0,0) and x =
    // (0,1,0), the point (1,0,0) maps to (10,1,0) but the vector to (0,1,0).
    for (int i = 0; i < 3; ++i) out[i] = (isVector ? 0.0 : origin[i]) + v[0] * x[i] + v[1] * y[i] + v[2] * z[i];
    return out;
}

ElementFrame ElementAxes(const ElementRecord& e) {
    const auto& a = e.args;
    try {
        if (e.op == "CreateMember") {
            const Vector3d x = Unit(e, V(a.at(3)), "the member axis");
            const Vector3d o = V(a.at(2));
            const Vector3d z = Unit(e, o - o.dot(x) * x, "the orientation vector (parallel to the axis)");
            return {A(V(a.at(1))), A(x), A(z.cross(x)), A(z)};
        }
        // Argument positions differ per operation, but each is passed in the order origin, normal,
        // x direction.
        if (e.op == "CreatePlate") return FromNormal(e, V(a.at(4)), V(a.at(6)), V(a.at(5)));
        if (e.op == "CreateUserObject") return FromNormal(e, V(a.at(2)), V(a.at(3)), V(a.at(4)));
        if (e.op == "CreateBolts") return FromNormal(e, V(a.at(6)), V(a.at(7)), V(a.at(8)));
        if (e.op == "CreateHelixMember") {
            const Vector3d start = V(a.at(0));
            const Vector3d z = Unit(e, V(a.at(2)), "the helix axis");
            // Argument 3 is a point on the axis; a start lying on the axis leaves no radial part
            // and throws.
            const Vector3d r = start - V(a.at(3));
            const Vector3d radial = Unit(e, r - r.dot(z) * z, "the start's distance from the helix axis");
            // A negative argument 1 reverses x and zero counts as positive: with z = (0,0,1) and
            // radial (1,0,0), x is (0,1,0) or (0,-1,0).
            const double sense = a.at(1).get<double>() < 0 ? -1.0 : 1.0;
            const Vector3d x = sense * z.cross(radial);
            return {A(start), A(x), A(z.cross(x)), A(z)};
        }
    } catch (const nlohmann::json::exception& ex) {
        // Only json errors are caught; a HostError from Unit passes through unchanged.
        Degenerate(e, std::string("unreadable record (") + ex.what() + ")");
    }
    // Reached by any operation not listed above.
    throw host::HostError(host::errInvalidArgument,
                          "element " + std::to_string(e.id) + " (" + e.op + ") has no axes of its own");
}

} // namespace wb
