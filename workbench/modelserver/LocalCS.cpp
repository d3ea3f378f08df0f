// Local coordinate system on Eigen: an origin and an orthonormal frame.
#include "workbench/modelserver/ModelFactories.h"

#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/HostSupport.h"

#include <Eigen/Dense>

#include <cmath>

namespace wb {

namespace {

using Eigen::Matrix3d;
using Eigen::Vector3d;

// Keeps an origin and a 3×3 matrix whose columns are the unit x, y and z axes. A point goes to
// model space as axes·p + origin, and a vector as axes·p alone, because directions do not move
// with the origin.
class WbLocalCS : public host::LocalCS {
public:
    // Model axes until Set.
    WbLocalCS() : origin_(Vector3d::Zero()), axes_(Matrix3d::Identity()) {}

    // x is normalised, y made square to x, z = x × y.
    void Set(const host::Point& origin, const host::Vector& xAxis, const host::Vector& yAxis) override {
        Fault("LocalCS.Set");
        const Vector3d o(origin[0], origin[1], origin[2]);
        Vector3d x(xAxis[0], xAxis[1], xAxis[2]);
        Vector3d y(yAxis[0], yAxis[1], yAxis[2]);
        if (!o.allFinite() || !x.allFinite() || !y.allFinite()) ThrowInvalid("LocalCS.Set: a value is not finite");
        const double xn = x.norm();
        if (!(xn > 1e-12)) ThrowInvalid("LocalCS.Set: the x axis is a zero vector");
        x /= xn;
        // Removes y's part along x, so y becomes square to x. For example, x = (2,0,0) normalises
        // to (1,0,0), and y = (1,1,0) becomes (0,1,0).
        y -= y.dot(x) * x;
        const double yn = y.norm();
        // The limit scales with the length of the y that was passed in, so a long y almost
        // parallel to x is refused too. Writing !(a > b) also refuses a NaN norm.
        if (!(yn > 1e-12 * std::max(1.0, Vector3d(yAxis[0], yAxis[1], yAxis[2]).norm())))
            ThrowInvalid("LocalCS.Set: the y axis is zero or parallel to the x axis");
        y /= yn;
        origin_ = o;
        axes_.col(0) = x;
        axes_.col(1) = y;
        // x × y of two orthonormal vectors is a unit vector, which completes a right-handed frame.
        axes_.col(2) = x.cross(y);
    }

    host::Point ToModel(const host::Point& local, bool isVector) override {
        Fault("LocalCS.ToModel");
        return Model(local, isVector);
    }

    void ToModelInPlace(host::Point& value, bool isVector) override {
        Fault("LocalCS.ToModelInPlace");
        value = Model(value, isVector);
    }

    void ToLocalInPlace(host::Point& value, bool isVector) override {
        Fault("LocalCS.ToLocalInPlace");
        Vector3d v(value[0], value[1], value[2]);
        if (!isVector) v -= origin_;
        // The matrix is orthonormal, so its transpose is its inverse. Without isVector the origin
        // is taken off first, undoing Model.
        const Vector3d local = axes_.transpose() * v;
        value = {local.x(), local.y(), local.z()};
    }

private:
    host::Point Model(const host::Point& local, bool isVector) const {
        Vector3d v = axes_ * Vector3d(local[0], local[1], local[2]);
        if (!isVector) v += origin_;
        return {v.x(), v.y(), v.z()};
    }

    Vector3d origin_;
    Matrix3d axes_;  // columns: x, y, z
};

} // namespace

// Each call gives a separate frame that starts on the model axes.
std::shared_ptr<host::LocalCS> MakeLocalCS() { return std::make_shared<WbLocalCS>(); }

} // namespace wb
