// Hidden-line views through the kernel's polygonal HLR, and the dimensions taken from the staircase's records.
#include "workbench/geometry/Drawing.h"

#include "workbench/geometry/CatalogLookup.h"
#include "workbench/geometry/Exporters.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

namespace wb::geometry {

namespace {

// Parameter ids of the staircase's stored values used for the dimensions.
constexpr int kLevelDifference = 3;
constexpr int kDiameter = 5;
constexpr int kRotation = 24;

// Straight edges become one segment, and any other curve is cut into chords within 0.5 model units
// of it. Only x and y are kept, as the projected edges lie in the view plane.
void AddEdges(const TopoDS_Shape& shape, DrawingView& view) {
    if (shape.IsNull()) return;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        if (c.GetType() == GeomAbs_Line) {
            const gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
            view.lines.push_back({a.X(), a.Y(), b.X(), b.Y()});
            continue;
        }
        GCPnts_QuasiUniformDeflection pts(c, 0.5);
        // A curve that cannot be sampled is dropped from the view rather than failing it.
        if (!pts.IsDone()) continue;
        for (int i = 1; i < pts.NbPoints(); ++i) {
            const gp_Pnt a = pts.Value(i), b = pts.Value(i + 1);
            view.lines.push_back({a.X(), a.Y(), b.X(), b.Y()});
        }
    }
}

// The polygonal algorithm works on the solids' triangulations, which is why MakeDrawing meshes
// them first. Only visible sharp edges and visible outlines are drawn, and hidden ones are left
// out.
DrawingView Project(const ModelSolids& model, const gp_Ax2& viewer) {
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    for (const auto& s : model.solids) algo->Load(s.shape);
    algo->Projector(HLRAlgo_Projector(viewer));
    algo->Update();
    HLRBRep_PolyHLRToShape hlr;
    hlr.Update(algo);
    DrawingView view;
    AddEdges(hlr.VCompound(), view);
    AddEdges(hlr.OutLineVCompound(), view);
    // With no lines, the bounds stay at zero.
    if (view.lines.empty()) return view;
    view.minX = view.minY = std::numeric_limits<double>::infinity();
    view.maxX = view.maxY = -std::numeric_limits<double>::infinity();
    for (const auto& l : view.lines) {
        view.minX = std::min({view.minX, l.x0, l.x1});
        view.maxX = std::max({view.maxX, l.x0, l.x1});
        view.minY = std::min({view.minY, l.y0, l.y1});
        view.maxY = std::max({view.maxY, l.y0, l.y1});
    }
    return view;
}

// The first macro holding the parameter with a positive value wins. Zero or negative counts as
// unset, so the caller's fallback is used.
std::optional<double> Stored(const ModelRecords& r, int param) {
    for (const auto& m : r.macros)
        if (auto it = m.numbers.find(param); it != m.numbers.end() && it->second > 0) return it->second;
    return std::nullopt;
}

// Fixed notation with the given number of decimals, e.g. Fmt(3.14159, 2) gives "3.14".
std::string Fmt(double v, int decimals) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(decimals);
    o << v;
    return o.str();
}

// Escapes the characters that would break SVG text or a double-quoted attribute.
std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o += c;
        }
    }
    return o;
}

} // namespace

Drawing MakeDrawing(const ModelSolids& model, const Catalogs& catalogs) {
    // Needed before Project, whose hidden-line algorithm reads the triangulations.
    MeshSolids(model);
    Drawing d;
    d.unit = model.records.units == UnitSystem::Imperial ? "in" : "mm";
    // Plan seen from above (x right, y up); elevation seen from the front (x right, z up).
    d.plan = Project(model, gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()));
    // The elevation looks along -y with x to the right, so the view's y is the model's z.
    d.elevation = Project(model, gp_Ax2(gp::Origin(), -gp::DY(), gp::DX()));

    // The stair axis and lower level from the tube, else the middle of the plan.
    d.axisX = (d.plan.minX + d.plan.maxX) / 2;
    d.axisY = (d.plan.minY + d.plan.maxY) / 2;
    // The elevation's lowest point serves as the lower level unless a macro's position overrides
    // it.
    d.lowerLevel = d.elevation.minY;
    std::vector<const UserObjectRecord*> steps;
    double stepRadius = 0, stepAngle = 0;
    for (const auto& e : model.records.elements) {
        // A member record of kind 1 moves the axis to its start point; with several, the last one
        // wins.
        if (const auto* m = std::get_if<MemberRecord>(&e.data); m && m->kind == 1) {
            d.axisX = m->start.x();
            d.axisY = m->start.y();
        }
        if (const auto* u = std::get_if<UserObjectRecord>(&e.data)) {
            steps.push_back(u);
            // Steps whose catalog lookup throws still count for the level and rotation, but give
            // no radius or angle. The radius is the largest found and the angle the last one
            // found.
            try {
                const StepGeometry g = LookupStep(catalogs, u->database, u->name, model.records.MillimetresPerUnit());
                stepRadius = std::max(stepRadius, g.radius);
                stepAngle = g.angle;
            } catch (const std::exception&) {
            }
        }
    }
    // The last macro's position height replaces the elevation's lowest point.
    for (const auto& m : model.records.macros) d.lowerLevel = m.position.z();

    d.diameter = Stored(model.records, kDiameter);
    // Without a stored diameter, twice the largest step radius is used.
    if (!d.diameter && stepRadius > 0) d.diameter = 2 * stepRadius;
    d.levelDifference = Stored(model.records, kLevelDifference);
    // Without a stored value, the level difference is the highest step insertion height above the
    // lower level.
    if (!d.levelDifference && !steps.empty()) {
        double top = -std::numeric_limits<double>::infinity();
        for (const auto* s : steps) top = std::max(top, s->insertion.z());
        d.levelDifference = top - d.lowerLevel;
    }
    d.rotation = Stored(model.records, kRotation);
    if (!d.rotation && steps.size() >= 2) {
        // The turn from the first step to the last, followed step by step, one spacing more for the lower floor's
        // place before the first step, and the angle the last step covers.
        double turn = 0;
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const Vec3 a = steps[i]->direction, b = steps[i + 1]->direction;
            // The signed angle between consecutive step directions, measured about the earlier
            // step's normal, so turns in the same sense add up.
            turn += std::atan2(a.cross(b).dot(steps[i]->normal.normalized()), a.dot(b));
        }
        const double spacing = std::abs(turn) / static_cast<double>(steps.size() - 1);
        // For example, three steps each turned 15 degrees give turn 30, spacing 15 and rotation 45
        // degrees. The step angle is then added without conversion.
        d.rotation = (std::abs(turn) + spacing) * 180 / std::numbers::pi + stepAngle;
    }
    return d;
}

std::string DrawingSvg(const Drawing& d, double width, double height) {
    const double margin = 60, gap = 80, title = 30;
    // The 1e-9 floor keeps an empty or flat view from dividing by zero.
    const double planW = std::max(d.plan.maxX - d.plan.minX, 1e-9), planH = std::max(d.plan.maxY - d.plan.minY, 1e-9);
    const double elevW = std::max(d.elevation.maxX - d.elevation.minX, 1e-9),
                 elevH = std::max(d.elevation.maxY - d.elevation.minY, 1e-9);
    // Height left for the views after the margins, the titles and 40 for the dimensions below.
    const double availH = height - 2 * margin - title - 40;
    // One scale for both views: their widths side by side, plus the gap and 100 for the level
    // dimension, must fit the page, and each height the available height. On the default 1200 by
    // 700 page, with views 2000 wide and 2000 and 3000 high, availH is 510 and scale is
    // min(900/4000, 510/2000, 510/3000) = 0.17. The page then narrows to 300 + 4000 × 0.17 = 980.
    const double scale = std::min({(width - 2 * margin - gap - 100) / (planW + elevW), availH / planH, availH / elevH});
    // The page narrows to the views, so a tall staircase does not sit in a wide empty sheet.
    width = std::min(width, 2 * margin + gap + 100 + (planW + elevW) * scale);

    // Model (x, y) of a view to page coordinates, the view's lower left at (left, bottom).
    const auto px = [&](const DrawingView& v, double left, double x) { return left + (x - v.minX) * scale; };
    // Page y grows downwards, so model y is subtracted from the baseline.
    const auto py = [&](const DrawingView& v, double bottom, double y) { return bottom - (y - v.minY) * scale; };
    const double planLeft = margin, elevLeft = margin + planW * scale + gap;
    // Both views stand on the same baseline.
    const double bottom = margin + title + availH;

    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // A dimension line with oblique ticks at its ends.
    const auto dimension = [&](double x0, double y0, double x1, double y1) {
        s << "<line x1=\"" << Fmt(x0, 2) << "\" y1=\"" << Fmt(y0, 2) << "\" x2=\"" << Fmt(x1, 2) << "\" y2=\"" << Fmt(y1, 2)
          << "\"/>\n";
        // Each end gets the same 45 degree tick, 10 units across, whatever the line's direction.
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}})
            s << "<line x1=\"" << Fmt(x - 5, 2) << "\" y1=\"" << Fmt(y + 5, 2) << "\" x2=\"" << Fmt(x + 5, 2) << "\" y2=\""
              << Fmt(y - 5, 2) << "\"/>\n";
    };
    const auto view = [&](const char* id, const DrawingView& v, double left) {
        s << "<g id=\"" << id << "\" stroke=\"black\" stroke-width=\"0.6\" fill=\"none\" stroke-linecap=\"round\">\n";
        for (const auto& l : v.lines)
            s << "<line x1=\"" << Fmt(px(v, left, l.x0), 2) << "\" y1=\"" << Fmt(py(v, bottom, l.y0), 2) << "\" x2=\""
              << Fmt(px(v, left, l.x1), 2) << "\" y2=\"" << Fmt(py(v, bottom, l.y1), 2) << "\"/>\n";
        s << "</g>\n";
    };
    view("plan", d.plan, planLeft);
    view("elevation", d.elevation, elevLeft);

    const std::string font = "font-family=\"sans-serif\" font-size=\"16\"";
    s << "<text x=\"" << planLeft << "\" y=\"" << margin << "\" " << font << ">Plan</text>\n";
    s << "<text x=\"" << elevLeft << "\" y=\"" << margin << "\" " << font << ">Elevation</text>\n";
    // Inches show two decimals and millimetres none.
    const int dec = d.unit == "in" ? 2 : 0;
    s << "<g stroke=\"black\" stroke-width=\"0.8\" fill=\"none\">\n";
    if (d.diameter) {
        // The diameter dimension runs 25 below the views across axisX ± half the diameter. Its
        // label sits at 20, just above it.
        const double y = bottom + 25;
        const double x0 = px(d.plan, planLeft, d.axisX - *d.diameter / 2), x1 = px(d.plan, planLeft, d.axisX + *d.diameter / 2);
        dimension(x0, y, x1, y);
    }
    if (d.levelDifference) {
        // The level dimension stands 30 right of the elevation, from the lower level up by the
        // difference. Its label sits at 45, turned to read upwards, at mid-height.
        const double x = elevLeft + elevW * scale + 30;
        const double y0 = py(d.elevation, bottom, d.lowerLevel), y1 = py(d.elevation, bottom, d.lowerLevel + *d.levelDifference);
        dimension(x, y0, x, y1);
    }
    s << "</g>\n";
    if (d.diameter) {
        const double x = px(d.plan, planLeft, d.axisX);
        s << "<text id=\"diameter\" x=\"" << Fmt(x, 2) << "\" y=\"" << bottom + 20 << "\" text-anchor=\"middle\" "
          << font << ">\u00d8 " << Fmt(*d.diameter, dec) << ' ' << Escape(d.unit) << "</text>\n";
    }
    if (d.levelDifference) {
        const double x = elevLeft + elevW * scale + 45;
        const double y = py(d.elevation, bottom, d.lowerLevel + *d.levelDifference / 2);
        s << "<text id=\"level-difference\" x=\"" << Fmt(x, 2) << "\" y=\"" << Fmt(y, 2) << "\" " << font
          << " transform=\"rotate(-90 " << Fmt(x, 2) << ' ' << Fmt(y, 2) << ")\" text-anchor=\"middle\">"
          << Fmt(*d.levelDifference, dec) << ' ' << Escape(d.unit) << "</text>\n";
    }
    if (d.rotation) {
        // The rotation is labelled below the plan with one decimal and has no dimension line.
        s << "<text id=\"rotation\" x=\"" << planLeft << "\" y=\"" << bottom + 50 << "\" " << font << ">Rotation "
          << Fmt(*d.rotation, 1) << "\u00b0</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

} // namespace wb::geometry
