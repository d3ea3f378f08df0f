// Vector geometry of the host: cross product, unsigned angle, and an element's own axes to model coordinates.
#include "workbench/modelserver/ModelFactories.h"

#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/ElementFrame.h"
#include "workbench/modelserver/HostSupport.h"

#include <Eigen/Dense>

#include <cmath>

namespace wb {

namespace {

using Eigen::Vector3d;

class WbGeomUtils : public host::GeomUtils {
public:
    explicit WbGeomUtils(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    host::Vector Cross(const host::Vector& a, const host::Vector& b) override {
        Fault("GeomUtils.Cross");
        const Vector3d c = Vector3d(a[0], a[1], a[2]).cross(Vector3d(b[0], b[1], b[2]));
        return {c.x(), c.y(), c.z()};
    }

    // atan2 of |a × b| and a · b stays exact near 0 and π, where acos of the cosine loses half its digits.
    double Angle(const host::Vector& a, const host::Vector& b) override {
        Fault("GeomUtils.Angle");
        const Vector3d u(a[0], a[1], a[2]), v(b[0], b[1], b[2]);
        if (!(u.norm() > 0) || !(v.norm() > 0)) ThrowInvalid("GeomUtils.Angle: a zero vector has no direction");
        return std::atan2(u.cross(v).norm(), u.dot(v));
    }

    host::Point ElementToModel(host::ElementId element, const host::Point& value, bool isVector) override {
        Fault("GeomUtils.ElementToModel");
        auto& doc = SessionDocument(session_);
        std::optional<ElementFrame> frame;
        DocumentCall([&] { doc.VisitElementCreation(element, [&](const ElementRecord& e) { frame = ElementAxes(e); }); });
        if (!frame) ThrowNotFound("ElementToModel: element " + std::to_string(element) + " does not exist");
        return frame->ToModel(value, isVector);
    }

private:
    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<host::GeomUtils> MakeGeomUtils(std::shared_ptr<Session> session) {
    return std::make_shared<WbGeomUtils>(std::move(session));
}

} // namespace wb
