// Bolts against the built parts: the stack of material along each bolt's line, and the holes it needs.
#include "workbench/geometry/BoltLayout.h"
#include "workbench/geometry/SolidBuilders.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Lin.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <set>

namespace wb::geometry {

namespace {

struct Span {
    double from = 0, to = 0;
    int part = 0;
};

// The stretches of the line, between `lo` and `hi`, that run inside the solid.
std::vector<Span> Inside(const TopoDS_Shape& solid, const gp_Lin& line, double lo, double hi, int part) {
    IntCurvesFace_ShapeIntersector x;
    x.Load(solid, 1e-7);
    x.Perform(line, lo, hi);
    std::vector<double> w{lo, hi};
    if (x.IsDone())
        for (int i = 1; i <= x.NbPnt(); ++i) w.push_back(x.WParameter(i));
    std::sort(w.begin(), w.end());
    w.erase(std::unique(w.begin(), w.end(), [](double a, double b) { return b - a < 1e-9; }), w.end());
    std::vector<Span> out;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const gp_Pnt mid = ElCLib::Value((w[i] + w[i + 1]) / 2, line);
        BRepClass3d_SolidClassifier c(solid, mid, 1e-7);
        if (c.State() != TopAbs_IN) continue;
        if (!out.empty() && out.back().to >= w[i] - 1e-9) out.back().to = w[i + 1];
        else out.push_back({w[i], w[i + 1], part});
    }
    return out;
}

} // namespace

PartBoxes::PartBoxes(const std::map<int, BuiltElement>& built) {
    std::map<const void*, Bnd_Box> own;
    for (const auto& [id, part] : built) {
        if (part.shape.IsNull()) continue;
        auto [it, added] = own.try_emplace(part.shape.TShape().get());
        if (added) BRepBndLib::Add(part.shape.Located(TopLoc_Location()), it->second);
        boxes_.emplace_back(id, it->second.Transformed(part.shape.Location().Transformation()));
    }
}

BoltLayout ClampBolts(const BoltsRecord& r, const BuildContext& ctx, const PartBoxes& boxes) {
    BoltLayout out = LayoutBolts(r, ctx.records, ctx.catalogs);
    if (out.headPoints.empty()) return out;
    const double mm = ctx.records.MillimetresPerUnit();
    const double reach = std::max(300.0 / mm, 20 * r.diameter);
    const double touching = 0.5 / mm;  // faces closer than this bear on each other

    // Along the first bolt's line, measured from the record's first point.
    const gp_Lin line(ToPnt(r.first), ToDir(out.axis));
    std::vector<Span> spans;
    // Only what lies within reach along the line: the line itself runs on through every staircase in its row.
    Bnd_Box within;
    within.Add(ElCLib::Value(-reach, line));
    within.Add(ElCLib::Value(reach, line));
    within.Enlarge(touching);
    for (const auto& [id, box] : boxes.All()) {
        if (box.IsOut(within)) continue;
        Bnd_Box near = box;
        near.Enlarge(touching);
        if (near.IsOut(line)) continue;
        const auto part = ctx.built.find(id);
        if (part == ctx.built.end() || part->second.shape.IsNull()) continue;
        for (const Span& s : Inside(part->second.shape, line, -reach, reach, id))
            if (s.to - s.from > 1e-6) spans.push_back(s);
    }
    if (spans.empty()) return out;  // nothing to clamp: the record's own reckoning stands

    // Start from the listed parts (else the material nearest the bolt's point), then take in what touches.
    const std::set<int> listed(r.parts.begin(), r.parts.end());
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    const Span* seed = nullptr;
    for (const Span& s : spans)
        if (listed.count(s.part) && (!seed || std::abs(s.from + s.to) < std::abs(seed->from + seed->to))) seed = &s;
    if (!seed)
        for (const Span& s : spans)
            if (!seed || std::min(std::abs(s.from), std::abs(s.to)) < std::min(std::abs(seed->from), std::abs(seed->to)))
                seed = &s;
    double lo = seed->from, hi = seed->to;
    std::set<int> clamped{seed->part};
    for (bool grew = true; grew;) {
        grew = false;
        for (const Span& s : spans) {
            if (s.to < lo - touching || s.from > hi + touching) continue;
            if (s.from < lo - 1e-9 || s.to > hi + 1e-9 || !clamped.count(s.part)) {
                grew = grew || s.from < lo - 1e-9 || s.to > hi + 1e-9;
                lo = std::min(lo, s.from);
                hi = std::max(hi, s.to);
                clamped.insert(s.part);
            }
        }
    }
    out.clamped.assign(clamped.begin(), clamped.end());
    out.grip = hi - lo;
    out.length = BoltLength(ctx.catalogs, out.bolt, out.grip, mm);
    const Vec3 shift = out.axis * (hi - (out.headPoints.front() - r.first).dot(out.axis));
    for (Vec3& p : out.headPoints) p += shift;
    return out;
}

void CutBoltHoles(const BoltLayout& layout, std::map<int, BuiltElement>& built, ShapeCache* cache) {
    const double margin = std::max(1.0, layout.hole);
    const double through = layout.grip + 2 * margin;
    for (int id : layout.clamped) {
        auto it = built.find(id);
        if (it == built.end()) continue;
        // Cut in the part's own axes: equal parts with equal holes stay one solid placed many times.
        const TopLoc_Location placed = it->second.shape.Location();
        const TopoDS_Shape own = it->second.shape.Located(TopLoc_Location());
        const gp_Trsf toOwn = placed.Transformation().Inverted();
        const gp_Dir axis = ToDir(layout.axis).Transformed(toOwn);
        std::vector<gp_Pnt> starts;
        std::string key = ShapeKey("holes", own) + ShapeKey("", {layout.hole, through, axis.X(), axis.Y(), axis.Z()});
        for (const Vec3& head : layout.headPoints) {
            starts.push_back(ToPnt(head - layout.axis * (layout.grip + margin)).Transformed(toOwn));
            key += ShapeKey("", {starts.back().X(), starts.back().Y(), starts.back().Z()});
        }
        const auto cutHoles = [&] {
            TopTools_ListOfShape tools;
            for (const gp_Pnt& from : starts)
                tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(from, axis), layout.hole / 2, through).Shape());
            TopTools_ListOfShape args;
            args.Append(own);
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(args);
            cut.SetTools(tools);
            cut.SetNonDestructive(true);  // the part is shared, maybe with a build running beside this one
            cut.Build();
            if (!cut.IsDone()) throw RecordError("cutting the bolt holes into element " + std::to_string(id) + " failed");
            return cut.Shape();
        };
        const TopoDS_Shape holed = cache ? cache->Get(key, cutHoles) : cutHoles();
        it->second.shape = holed.Moved(placed);
    }
}

} // namespace wb::geometry
