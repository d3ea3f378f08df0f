// Headroom from the tread solids: what lies above each tread's walking area, cut out of the solids above it.
#include "workbench/checks/TreadClearance.h"

#include "workbench/checks/StairMeasures.h"
#include "workbench/geometry/SolidBuilders.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace wb::checks {

namespace {

using geometry::Vec3;

double Wrap(double a) {
    a = std::fmod(a + std::numbers::pi, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a - std::numbers::pi;
}

gp_Pnt Polar(const Vec3& axis, double r, double phi, double z) {
    return gp_Pnt(axis.x() + r * std::cos(phi), axis.y() + r * std::sin(phi), z);
}

// The column over a tread's walking area: its sector between rIn and rOut, from z0 up to z1.
TopoDS_Shape WalkingColumn(const Vec3& axis, double rIn, double rOut, double a0, double a1, double z0, double z1) {
    const double am = (a0 + a1) / 2;
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(
              GC_MakeArcOfCircle(Polar(axis, rOut, a0, z0), Polar(axis, rOut, am, z0), Polar(axis, rOut, a1, z0)).Value())
              .Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Polar(axis, rOut, a1, z0), Polar(axis, rIn, a1, z0)).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(
              GC_MakeArcOfCircle(Polar(axis, rIn, a1, z0), Polar(axis, rIn, am, z0), Polar(axis, rIn, a0, z0)).Value())
              .Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Polar(axis, rIn, a0, z0), Polar(axis, rOut, a0, z0)).Edge());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(w.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, z1 - z0)).Shape();
}

// The vertical extent of the part of `solid` inside `column`; nothing when they share no volume.
std::optional<std::pair<double, double>> ExtentWithin(const TopoDS_Shape& solid, const TopoDS_Shape& column,
                                                      double minVolume) {
    BRepAlgoAPI_Common common(solid, column);
    if (!common.IsDone()) return std::nullopt;
    GProp_GProps props;
    BRepGProp::VolumeProperties(common.Shape(), props);
    if (props.Mass() < minVolume) return std::nullopt;
    Bnd_Box box;
    BRepBndLib::AddOptimal(common.Shape(), box, false, false);
    if (box.IsVoid()) return std::nullopt;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return std::make_pair(z0, z1);
}

struct Solid {
    TopoDS_Shape shape;
    double angle = 0, top = 0;
    std::string name;
    double turned = 0;  // plan angle turned from the first tread, unwrapped
};

} // namespace

TreadClearance MeasureTreadClearance(const geometry::ModelRecords& records, const std::vector<PlacedTread>& treads,
                                     const Catalogs& catalogs, int sense, double stepAngle, double treadAngle,
                                     double rise, double nosing, double rIn, double rOut) {
    if (treads.empty()) throw MeasureError("no treads");
    std::map<int, geometry::BuiltElement> built;
    const geometry::BuildContext ctx{records, catalogs, built};
    const Vec3 axis = treads.front().top;

    std::vector<Solid> solids;
    try {
        for (std::size_t i = 0; i < treads.size(); ++i) {
            const auto& e = *treads[i].record;
            const auto& r = std::get<geometry::UserObjectRecord>(e.data);
            TopoDS_Shape shape = geometry::BuildStep(e, r, ctx, sense).shape;
            if (shape.IsNull()) throw MeasureError("the solid of step " + std::to_string(i + 1) + " is empty");
            const double turned = i == 0 ? 0 : solids.back().turned + Wrap(treads[i].angle - treads[i - 1].angle);
            solids.push_back({shape, treads[i].angle, treads[i].top.z(), "step " + std::to_string(i + 1), turned});
        }
        // One turn and a tread more of the pattern above the top tread: the floor above stands where they would.
        const double d = stepAngle * std::numbers::pi / 180;
        const int more = d > 0 ? static_cast<int>(std::ceil(2 * std::numbers::pi / d)) + 1 : 0;
        const Solid last = solids.back();  // a copy: the list grows below
        for (int k = 1; k <= more; ++k) {
            gp_Trsf turn, lift;
            turn.SetRotation(gp_Ax1(gp_Pnt(axis.x(), axis.y(), 0), gp::DZ()), sense * k * d);
            lift.SetTranslation(gp_Vec(0, 0, k * rise));
            Solid s{BRepBuilderAPI_Transform(last.shape, lift * turn, true).Shape(), last.angle + sense * k * d,
                    last.top + k * rise, "the next turn's step " + std::to_string(treads.size() + k),
                    last.turned + sense * k * d};
            solids.push_back(std::move(s));
        }
    } catch (const Standard_Failure& e) {
        throw MeasureError(std::string("the tread solids could not be built: ") + e.DynamicType()->Name() + " " +
                           e.GetMessageString());
    } catch (const geometry::RecordError& e) {
        throw MeasureError(std::string("the tread solids could not be built: ") + e.what());
    }

    const double a = treadAngle * std::numbers::pi / 180;
    // Only treads turned less than a tread and its nosing away can reach over the walking area.
    const double reach = a + 2 * std::atan2(nosing, std::max(rIn, 1e-9)) + 1e-6;
    const double minVolume = 1e-6 * std::pow(rOut - rIn, 3);

    TreadClearance out;
    out.headroom = std::numeric_limits<double>::infinity();
    std::ostringstream where;
    try {
        for (std::size_t i = 0; i < treads.size(); ++i) {
            const Solid& own = solids[i];
            const double span = rise * (solids.size() + 2);
            const TopoDS_Shape column =
                WalkingColumn(axis, rIn, rOut, own.angle - a / 2, own.angle + a / 2, own.top - span, own.top + span);
            const auto self = ExtentWithin(own.shape, column, minVolume);
            if (!self) continue;
            out.thickness = std::max(out.thickness, self->second - self->first);
            for (std::size_t j = i + 1; j < solids.size(); ++j) {
                const Solid& above = solids[j];
                // Headroom is what lies a turn up; the next tread's nosing over the back of this one is the riser.
                if (std::abs(above.turned - own.turned) < 2 * std::numbers::pi - reach) continue;
                if (std::abs(Wrap(above.angle - own.angle)) > std::min(reach, std::numbers::pi)) continue;
                const auto extent = ExtentWithin(above.shape, column, minVolume);
                if (!extent || extent->first <= self->second) continue;
                const double clearance = extent->first - self->second;
                if (clearance < out.headroom) {
                    out.headroom = clearance;
                    out.where = "over " + own.name + ", under " + above.name;
                }
                break;  // the lowest tread over this one decides; those further up are higher
            }
        }
    } catch (const Standard_Failure& e) {
        throw MeasureError(std::string("the headroom could not be measured: ") + e.DynamicType()->Name() + " " +
                           e.GetMessageString());
    }
    if (!std::isfinite(out.headroom)) throw MeasureError("no tread lies above another, not even a turn up");
    return out;
}

} // namespace wb::checks
