// One builder per element kind; each turns a checked record into an Open CASCADE solid or throws RecordError.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/solids/BoltLayout.h"
#include "workbench/records/ModelRecords.h"
#include "workbench/solids/Sections.h"
#include "workbench/solids/ShapeCache.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wb::geometry {

// The axis of a straight or helical member: the path its section was swept along.
struct MemberAxis {
    TopoDS_Edge path;
    gp_Pnt start, end;
    gp_Dir startTangent, endTangent;  // along the member
    gp_Dir upHint;                    // the section's z is this made square to the tangent
    SectionSpec section;
    double length = 0;

    // The section plane at a point of the path with the given tangent.
    gp_Ax3 SectionPlane(const gp_Pnt& p, const gp_Dir& tangent) const;
};

struct BuiltElement {
    int id = 0;
    TopoDS_Shape shape;
    std::optional<MemberAxis> axis;   // members only
    std::optional<HelixRecord> helix;  // helix members: the record the solid was built from
    std::optional<BoltLayout> bolts;   // bolt groups: what they clamp and their length
    double weldLength = 0;             // welds: the length of the joint they run along
    double cutLength = 0;              // members: stock length once fitted; 0 until known
};

// The part of a helix member's path that remains after its fits, as fractions of the path from its start.
struct HelixTrim {
    double from = 0, to = 1;
};

// A weld worked out once and placed wherever its parts meet alike.
struct WeldPiece {
    TopoDS_Shape shape;
    double length = 0;
};

struct BuildContext {
    const ModelRecords& records;
    const Catalogs& catalogs;
    std::map<int, BuiltElement>& built;  // elements already built, by id (weld and fit partners)
    ShapeCache* shapes = nullptr;        // where identical parts are shared; none: each is built anew
    KeyedCache<WeldPiece>* welds = nullptr;  // welds alike, likewise
    KeyedCache<BoltStack>* clamps = nullptr; // what bolt groups alike clamp
    // When set, fits and welds only tell here the key of the piece they would share, and build nothing.
    std::string* keyOnly = nullptr;
};

// The shape from the context's cache, or built anew without one.
template <class F>
TopoDS_Shape Shared(const BuildContext& ctx, const std::string& key, F&& build) {
    return ctx.shapes ? ctx.shapes->Get(key, std::forward<F>(build)) : build();
}

inline gp_Pnt ToPnt(const Vec3& v) { return gp_Pnt(v.x(), v.y(), v.z()); }
inline gp_Dir ToDir(const Vec3& v) { return gp_Dir(v.x(), v.y(), v.z()); }
inline gp_Vec ToVec(const Vec3& v) { return gp_Vec(v.x(), v.y(), v.z()); }

// x along `axis`, z along `up` made square to x (a fallback when parallel), y = z × x.
gp_Ax3 MemberPlane(const gp_Pnt& origin, const gp_Dir& axis, const gp_Dir& up);

BuiltElement BuildMember(const ElementRecord& e, const MemberRecord& r, const BuildContext& ctx);
BuiltElement BuildHelixMember(const ElementRecord& e, const HelixRecord& r, const BuildContext& ctx);
// The helix's own axes: z up its axis, x out to its start, origin on the axis at the start's height; none when the
// start lies on the axis.
std::optional<gp_Ax3> HelixFrame(const HelixRecord& r, double& radius);
struct HelixNearest {
    double turn = 0;      // radians from the helix start, as its sweep counts, within the sweep
    double distance = 0;  // from the point to the helix there
};
// The point of the exact helix nearest to `p`; none for a helix without turn or radius.
std::optional<HelixNearest> NearestOnHelix(const HelixRecord& r, const gp_Pnt& p);
// The path of the helix and the section's frame along it, without the solid.
MemberAxis HelixAxis(const HelixRecord& r, const SectionSpec& section);
// Any section swept along the helix of the record, kept upright: the member itself, pieces of it, and (filled)
// the outline others are fitted against.
BuiltElement SweepAlongHelix(int id, const HelixRecord& r, const SectionSpec& section, bool filled = false);
BuiltElement BuildPlate(const ElementRecord& e, const PlateRecord& r, const BuildContext& ctx);
// `turnSense` +1 when the stair climbs counter-clockwise about the step's normal, -1 clockwise: the nosing
// overhangs the edge the climber steps up over.
BuiltElement BuildStep(const ElementRecord& e, const UserObjectRecord& r, const BuildContext& ctx, int turnSense);
BuiltElement BuildBolts(const ElementRecord& e, const BoltLayout& layout, const BuildContext& ctx);
BuiltElement BuildWeld(const ElementRecord& e, const WeldRecord& r, const BuildContext& ctx);
BuiltElement BuildLineWeld(const ElementRecord& e, const LineWeldRecord& r, const BuildContext& ctx);

// How far the point lies from the shape (infinity when the kernel finds no distance).
double PointDistance(const gp_Pnt& p, const TopoDS_Shape& s);

// The solid other parts are fitted and welded against: a member's filled outline (near `near` for a helix, as a
// straight piece along its tangent there), a plate's body, or the element's own solid.
// `gap` grows the outline, leaving that clearance; a negative one shrinks it.
TopoDS_Shape FitTool(const BuiltElement& to, const gp_Pnt& near, double gap = 0);
// A member end fitted to another element with a clearance.
struct FitPartner {
    const BuiltElement* to = nullptr;
    double gap = 0;
};
// The member with each end that meets a partner coped to the partner's surface: a tube meeting a tube is cut to
// the saddle of the other's outline; meeting a member it reaches across (a post under a handrail), the end is
// cut to the other's outline over the member's whole width. Other partners cut the end by their solid.
BuiltElement FitEnds(const BuiltElement& member, const std::vector<FitPartner>& partners, const BuildContext& ctx);
// A round tube swept along a helix in pieces, its end at `end` coped to a straight round post of `radius` about
// `axis` without a boolean: the end piece's walls stop where they leave the post's outline, and the end face lies on
// it. None when the end does not lie wholly inside that outline, or the saddle would leave the end piece.
std::optional<TopoDS_Shape> CopeTubeEnd(const TopoDS_Shape& tube, const gp_Pnt& end, const gp_Ax1& axis, double radius);
// A straight round tube from `base` along `along`, of the given radii, reaching across a round member it is wider
// than (a post under the handrail), coped without a boolean: saddled to the member's outline of `radius` about
// `other` where that lies over the tube's wall, and flat beside it on the plane through `planePoint` square to
// `beyond`, past which everything is cut away. None for layouts other than a post's under its handrail.
std::optional<TopoDS_Shape> CopeAcross(const gp_Pnt& base, const gp_Dir& along, double outer, double inner,
                                       const gp_Ax1& other, double radius, const gp_Pnt& planePoint,
                                       const gp_Dir& beyond);
// Where a helix member's centre line leaves `to`'s outline, narrowing `trim` at the end nearer to `to`.
void TrimHelixEnd(const BuiltElement& member, const BuiltElement& to, double gap, HelixTrim& trim);
// The same helix restricted to the trimmed part of its path.
HelixRecord SubHelix(const HelixRecord& r, const HelixTrim& trim);

} // namespace wb::geometry
