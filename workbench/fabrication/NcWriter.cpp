// NC files for the saw, drill and cutting lines: header (ST), holes (BO), outer and inner contours (AK, IK),
// marking (SI), bends (KA), end (EN); millimetres whatever the document's unit.
//
// Contour points run round the outline and repeat the first at the end; a point that starts an arc carries the
// arc's radius, positive when the arc turns counter-clockwise on the face, negative clockwise, 0 for a straight
// line. Plates lie on the front face (v) with the piece's lower left corner at 0, 0.
#include "workbench/fabrication/PackageWriters.h"
#include "workbench/fabrication/PartGeometry.h"

#include "workbench/records/CatalogLookup.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace wb::fabrication {

namespace {

std::string F(double v, int decimals = 2) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::abs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v);
    return buf;
}

// A header line: two spaces, then the value (texts of the header are cut to what readers take).
void Line(std::ostream& out, const std::string& value) { out << "  " << value.substr(0, 60) << '\n'; }

void Points(std::ostream& out, const Contour& c, double dx, double dy, double mm) {
    const auto point = [&](const ContourVertex& v, double radius) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "  v %10s  %10s  %10s\n", F((v.x - dx) * mm).c_str(), F((v.y - dy) * mm).c_str(),
                      F(radius * mm).c_str());
        out << buf;
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        double r = 0;
        if (p.bulge != 0) {
            const auto& q = c[(i + 1) % c.size()];
            double cx, cy;
            ArcCentre(p, q, cx, cy);
            r = std::hypot(p.x - cx, p.y - cy) * (p.bulge > 0 ? 1 : -1);
        }
        point(p, r);
    }
    if (!c.empty()) point(c.front(), 0);
}

} // namespace

bool HasNc(const Part& part) {
    return part.kind == PartKind::Member || part.kind == PartKind::Plate || part.kind == PartKind::TreadPlate;
}

bool HasDxf(const Part& part) { return part.flat.has_value(); }

std::vector<std::string> FilesOf(const Part& part) {
    std::vector<std::string> out;
    if (HasNc(part)) out.push_back("nc/" + part.mark + ".nc1");
    if (HasDxf(part)) out.push_back("dxf/" + part.mark + ".dxf");
    out.push_back("step/" + part.mark + ".step");
    return out;
}

NcSection NcSectionOf(const Part& part, UnitSystem units, const Catalogs& catalogs) {
    NcSection s;
    if (part.flat) {
        s.code = "B";
        s.height = part.width;
        s.width = part.thickness;
        s.flange = s.web = part.thickness;
        return s;
    }
    if (const Profile* p = geometry::LookupProfile(catalogs, part.designation)) {
        const auto d = [&](std::size_t i) { return i < p->dims.size() ? p->dims[i] : 0.0; };
        switch (p->shape) {
        case SectionShape::CircularHollow: s = {"RO", d(0), d(0), d(1), d(1)}; break;
        case SectionShape::RectangularHollow: s = {"M", d(0), d(1), d(2), d(2)}; break;
        case SectionShape::ISection: s = {"I", d(0), d(1), d(3), d(2)}; break;
        case SectionShape::Angle: s = {"L", d(0), d(1), d(2), d(2)}; break;
        case SectionShape::Flat: s = {"B", d(0), d(1), d(1), d(1)}; break;
        }
        // Catalogue sizes are in the catalogue entry's unit; the part's in the document's.
        const double k = geometry::MillimetresPer(p->units) / geometry::MillimetresPer(units);
        s.height *= k, s.width *= k, s.flange *= k, s.web *= k;
        return s;
    }
    // A tread's sleeve: "CHS <diameter>x<wall>".
    double dia = 0, wall = 0;
    if (std::sscanf(part.designation.c_str(), "CHS %lfx%lf", &dia, &wall) == 2) return {"RO", dia, dia, wall, wall};
    s.code = "SO";
    return s;
}

void WriteNc(const Part& part, const ShopParts& parts, const Catalogs& catalogs, const PackageInfo& info,
             std::ostream& out) {
    const double mm = parts.MillimetresPerUnit();
    const NcSection section = NcSectionOf(part, parts.units, catalogs);
    std::string assembly, staircase;
    for (const auto& a : parts.assemblies)
        if (a.parts.count(part.mark)) {
            assembly = a.mark;
            break;
        }
    std::set<int> stairs;
    for (const auto& i : part.instances) stairs.insert(i.staircase);
    for (const auto& s : parts.staircases)
        if (stairs.count(s.id)) {
            staircase = s.mark;
            break;
        }
    const double lengthMm = part.length * mm;
    const double metres = lengthMm / 1000;

    out << "ST\n";
    out << "** " << info.program << ", " << info.order << '\n';
    Line(out, info.order.empty() ? "-" : info.order);
    Line(out, assembly.empty() ? "-" : assembly);
    Line(out, staircase.empty() ? "1" : staircase);
    Line(out, part.mark);
    Line(out, part.grade.empty() ? "-" : part.grade);
    Line(out, std::to_string(part.Quantity()));
    Line(out, part.designation);
    Line(out, section.code);
    Line(out, F(lengthMm));
    Line(out, F(section.height * mm));
    Line(out, F(section.width * mm));
    Line(out, F(section.flange * mm));
    Line(out, F(section.web * mm));
    Line(out, F(0));
    Line(out, F(metres > 0 ? part.mass / metres : 0, 3));
    Line(out, F(metres > 0 ? part.paintArea * mm * mm / 1e6 / metres : 0, 3));
    const bool member = !part.flat;
    Line(out, F(member ? part.startCut : 0, 3));
    Line(out, F(member ? part.endCut : 0, 3));
    Line(out, F(0, 3));
    Line(out, F(0, 3));
    Line(out, part.coped ? "coped end: see step/" + part.mark + ".step" : "-");
    Line(out, part.flat && !part.flat->bends.empty() ? "flat pattern, bent" : "-");
    Line(out, part.role);
    Line(out, "-");

    if (part.flat) {
        const FlatPattern& f = *part.flat;
        double x0, y0, x1, y1;
        ContourBox(f.outer, x0, y0, x1, y1);
        if (!f.holes.empty()) {
            out << "BO\n";
            for (const auto& h : f.holes) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "  v %10s  %10s  %8s\n", F((h.centre.x() - x0) * mm).c_str(),
                              F((h.centre.y() - y0) * mm).c_str(), F(h.diameter * mm).c_str());
                out << buf;
            }
        }
        out << "AK\n";
        Points(out, f.outer, x0, y0, mm);
        for (const auto& c : f.inner) {
            out << "IK\n";
            Points(out, c, x0, y0, mm);
        }
        for (const auto& b : f.bends) {
            out << "KA\n";
            char buf[128];
            std::snprintf(buf, sizeof buf, "  v %10s  %10s  %10s  %10s  %8s  %8s\n", F((b.x1 - x0) * mm).c_str(),
                          F((b.y1 - y0) * mm).c_str(), F((b.x2 - x0) * mm).c_str(), F((b.y2 - y0) * mm).c_str(),
                          F(b.angle).c_str(), F(b.innerRadius * mm).c_str());
            out << buf;
        }
        out << "SI\n";
        out << "  v " << F(std::min(20.0, (x1 - x0) * mm / 4)) << "  " << F(std::min(20.0, (y1 - y0) * mm / 4))
            << "  0.00  10r" << part.mark << '\n';
    } else {
        // Holes across a member: x along it, y across its front face from the section's lower edge.
        if (!part.holes.empty()) {
            out << "BO\n";
            for (const auto& h : part.holes) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "  v %10s  %10s  %8s\n", F(h.centre.z() * mm).c_str(),
                              F((h.centre.y() + section.height / 2) * mm).c_str(), F(h.diameter * mm).c_str());
                out << buf;
            }
        }
        out << "SI\n";
        out << "  v " << F(std::min(50.0, lengthMm / 4)) << "  " << F(section.height * mm / 2) << "  0.00  10r"
            << part.mark << '\n';
    }
    out << "EN\n";
}

} // namespace wb::fabrication
