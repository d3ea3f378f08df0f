// From built solids to shop parts: each part read in its own axes, alike parts under one mark, shop assemblies
// from the shop welds, bolts as purchased parts.
#include "workbench/fabrication/PartGeometry.h"
#include "workbench/fabrication/PartMarks.h"

#include "workbench/records/CatalogLookup.h"
#include "workbench/records/ElementKinds.h"
#include "workbench/solids/ModelSolids.h"
#include "workbench/solids/Parallel.h"
#include "workbench/solids/Placement.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <sstream>

namespace wb::fabrication {

using namespace geometry;

// Maps each kind to its mark prefix. The enum's declaration order (Member, Rail, Plate,
// TreadPlate) is also the order KindOrder sorts parts by: m, r, p, s.
const char* MarkPrefix(PartKind kind) {
    switch (kind) {
    case PartKind::Member: return "m";
    case PartKind::Rail: return "r";
    case PartKind::Plate: return "p";
    case PartKind::TreadPlate: return "s";
    }
    // Reached only for a value outside the four enumerators.
    return "x";
}

// Linear search by exact mark. The pointer points into `parts`, so it is valid only while that
// vector is left unchanged.
const Part* ShopParts::FindPart(const std::string& mark) const {
    for (const auto& p : parts)
        if (p.mark == mark) return &p;
    return nullptr;
}

const Assembly* ShopParts::FindAssembly(const std::string& mark) const {
    for (const auto& a : assemblies)
        if (a.mark == mark) return &a;
    return nullptr;
}

// Walks every part's instances. A part's mark is added at most once, because of the break, and
// marks come in the order of `parts`. A tread's element gives two marks: its plate and its sleeve.
std::vector<std::string> ShopParts::MarksOf(int element) const {
    std::vector<std::string> out;
    for (const auto& p : parts)
        for (const auto& i : p.instances)
            if (i.element == element) {
                out.push_back(p.mark);
                break;
            }
    return out;
}

// Returns the first assembly with an instance whose element list holds the element, or an empty
// string if none does.
std::string ShopParts::AssemblyOf(int element) const {
    for (const auto& a : assemblies)
        for (const auto& members : a.elements)
            if (std::find(members.begin(), members.end(), element) != members.end()) return a.mark;
    return {};
}

namespace {

// Up to six significant digits, with no trailing comma. Values within 1e-9 of zero print as "0",
// so a thickness of 8 gives "PL8" and never "PL-0".
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

// A length rounded to a tenth of a millimetre, as text.
std::string Tenth(double mm) {
    // Fingerprint field: the value times ten, rounded, followed by a comma. For example 12.34 mm
    // becomes 123.4, which rounds to "123,".
    char buf[32];
    const double q = std::round(mm * 10);
    // Rounding can give -0, for example with -0.04 mm. Printing 0.0 then keeps "-0," and "0," from
    // becoming different keys.
    std::snprintf(buf, sizeof buf, "%.0f,", q == 0 ? 0.0 : q);
    return buf;
}

// Fingerprint field with five significant digits and a comma. Volumes and areas are compared to
// this relative precision, not in absolute tenths.
std::string Significant(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5g,", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

// The enum's underlying value, used only for ordering.
int KindOrder(PartKind k) { return static_cast<int>(k); }

// Axes of a plate record: z is the plate normal, and x is the record's x direction.
gp_Ax3 PlateAxes(const PlateRecord& r) {
    const gp_Dir z = ToDir(r.normal);
    gp_Vec x = ToVec(r.xDirection);
    // Removes x's component along z, so the direction handed to gp_Ax3 is square to the normal
    // even when the record's x leans off the plane.
    x -= gp_Vec(z) * x.Dot(gp_Vec(z));
    return gp_Ax3(ToPnt(r.origin), z, gp_Dir(x));
}

// Takes the frame MemberPlane builds for the step's insertion, normal and direction. Its y
// direction becomes the x direction of the step's own axes, and the location and main direction
// are kept.
gp_Ax3 StepAxes(const UserObjectRecord& r) {
    const gp_Ax3 frame = MemberPlane(ToPnt(r.insertion), ToDir(r.normal), ToDir(r.direction));
    return gp_Ax3(frame.Location(), frame.Direction(), frame.YDirection());
}

// Where the part's own axes stand, as the builders lay each kind out.
gp_Ax3 OwnAxes(const ElementRecord& e, const ElementSolid& s) {
    // Members with a built axis: the section plane at the axis start, so the member runs along its
    // own z from there.
    if (std::holds_alternative<MemberRecord>(e.data) && s.axis) return s.axis->SectionPlane(s.axis->start, s.axis->startTangent);
    if (const auto* h = std::get_if<HelixRecord>(&e.data)) {
        double radius = 0;
        // A helix whose frame cannot be made falls through the later checks, which do not match a
        // helix, and ends in the model's own axes.
        if (const auto f = HelixFrame(*h, radius)) return *f;
    }
    if (const auto* p = std::get_if<PlateRecord>(&e.data)) return PlateAxes(*p);
    if (const auto* u = std::get_if<UserObjectRecord>(&e.data)) return StepAxes(*u);
    // Fallback: the model's axes, so the part's own axes and the model coincide.
    return gp_Ax3(gp::XOY());
}

// One piece before marks are given.
struct Piece {
    int element = 0, staircase = 0;
    PartKind kind = PartKind::Member;
    std::string role, designation, grade;
    gp_Trsf placement;   // own axes to the model
    // Pieces with equal keys share one solid in their own axes and are read only once.
    std::string shapeKey;  // the same key, the same solid in its own axes
    TopoDS_Shape own;
    double cutLength = 0;
    std::optional<TreadFold> fold;
    double thickness = 0;
    // Default density, replaced for every piece by DensityOf for its grade.
    double density = 7850;
    bool fitted = false;  // an end cut to fit another element
};

// What one solid in its own axes tells the shop.
struct Reading {
    SolidFigures figures;
    std::vector<PartHole> holes;
    std::optional<FlatPattern> flat;
    EndCuts cuts;
    std::string fingerprint;
    // Non-empty when reading failed. That piece then makes no part.
    std::string error;
};

// A tread's solid cut into a plate and a sleeve. Null shapes mean the split failed.
struct Split {
    TopoDS_Shape plate, sleeve;
};

// Union-find over pieces.
struct Joins {
    // Parent links. A root points to itself.
    std::vector<std::size_t> up;
    explicit Joins(std::size_t n) : up(n) { std::iota(up.begin(), up.end(), 0); }
    std::size_t Root(std::size_t i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    }
    // Hangs a's root under b's root. Joining two pieces already in one set changes nothing.
    void Join(std::size_t a, std::size_t b) { up[Root(a)] = Root(b); }
};

// Marks of one prefix: the ones kept, then new ones numbered on from the highest.
class Numbering {
public:
    // Splits each mark into its leading letters and the number after them, for example "C12" into
    // "C" and 12. It keeps the highest number per prefix and every mark already used. Lower- and
    // upper-case prefixes are separate keys.
    explicit Numbering(const MarkBook& book) {
        for (const auto& [fp, mark] : book.marks) {
            std::size_t i = 0;
            while (i < mark.size() && std::isalpha(static_cast<unsigned char>(mark[i]))) ++i;
            // A mark made of letters only counts as 0.
            const int n = i < mark.size() ? std::atoi(mark.c_str() + i) : 0;
            int& top = highest_[mark.substr(0, i)];
            top = std::max(top, n);
            used_.insert(mark);
        }
    }
    std::string Next(const std::string& prefix) {
        for (;;) {
            // Numbers on from the highest, skipping any mark already in the book. For example,
            // with "m1" and "m3" kept, Next("m") gives "m4".
            const std::string mark = prefix + std::to_string(++highest_[prefix]);
            if (used_.insert(mark).second) return mark;
        }
    }

private:
    std::map<std::string, int> highest_;
    std::set<std::string> used_;
};

// Key of a relative placement: the nine rotation entries rounded to 1e-4, and the translation in
// tenths of a millimetre.
std::string RelativeKey(const gp_Trsf& t, double mm) {
    std::string key;
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 3; ++col) {
            char buf[24];
            // For example, 0.70710678 gives round(7071.07), which prints as "7071,".
            const double q = std::round(t.Value(row, col) * 1e4);
            std::snprintf(buf, sizeof buf, "%.0f,", q == 0 ? 0.0 : q);
            key += buf;
        }
        // Column four is the translation, in document units, turned into millimetres before
        // rounding.
        key += Tenth(t.Value(row, 4) * mm);
    }
    return key;
}

} // namespace

// Runs in stages. It turns solids into pieces, splits treads, reads each distinct solid once,
// groups pieces into parts by fingerprint and marks them, then unites welded pieces into
// assemblies and marks those. Staircases, welds and bolts come last. `book` gains every new mark.
ShopParts CollectShopParts(const ModelSolids& model, const Catalogs& catalogs, MarkBook& book) {
    ShopParts out;
    const ModelRecords& records = model.records;
    out.units = records.units;
    const double mm = records.MillimetresPerUnit();
    // Converts cubic document units to cubic metres. In millimetres this is 1e-9. In inches it is
    // 0.0254³, about 1.639e-5.
    const double toKg = std::pow(mm / 1000.0, 3);
    // 60 mm in document units. In inches that is 60/25.4, about 2.362.
    const double drillLimit = 60.0 / mm;

    // Treads are of the staircase's steel: the grade of its column.
    std::map<int, std::string> stairGrade;
    // The first central tube found in each macro gives the grade.
    for (const auto& e : records.elements)
        if (const auto* m = std::get_if<MemberRecord>(&e.data); m && m->kind == host::records::kCentralTube && !stairGrade.count(e.macro))
            stairGrade[e.macro] = m->material;

    std::set<int> built;
    std::vector<Piece> pieces;
    std::map<int, std::vector<std::size_t>> piecesOf;  // by element
    std::map<std::string, Split> splits;
    std::vector<const ElementSolid*> weldSolids, boltSolids;

    // Weld and bolt solids are set aside and measured later. Every other solid becomes one piece,
    // or two for a tread.
    for (const ElementSolid& s : model.solids) {
        const ElementRecord& e = model.RecordOf(s);
        built.insert(e.id);
        if (std::holds_alternative<WeldRecord>(e.data) || std::holds_alternative<LineWeldRecord>(e.data)) {
            weldSolids.push_back(&s);
            continue;
        }
        if (std::holds_alternative<BoltsRecord>(e.data)) {
            boltSolids.push_back(&s);
            continue;
        }
        const gp_Ax3 axes = OwnAxes(e, s);
        gp_Trsf toOwn;
        // Maps model coordinates into the part's own axes. Its inverse, stored as the placement,
        // maps own axes back to the model.
        toOwn.SetTransformation(axes);
        Piece p;
        p.element = e.id;
        p.staircase = e.macro;
        p.placement = toOwn.Inverted();
        p.own = s.shape.Moved(TopLoc_Location(toOwn));
        // Pairs the shape's identity with its location relative to the own axes, so copies of one
        // solid set alike share a key.
        p.shapeKey = ShapeKey("own", s.shape) + PlacementKey(toOwn * s.shape.Location().Transformation());
        p.role = s.kind;
        p.fitted = !e.fits.empty();
        p.grade = MaterialOf(e);
        p.density = DensityOf(catalogs, p.grade);
        if (const auto* m = std::get_if<MemberRecord>(&e.data)) {
            p.kind = PartKind::Member;
            p.designation = m->profile;
            // Uses the built cut length when there is one, else the record's length.
            p.cutLength = s.cutLength > 0 ? s.cutLength : m->length;
        } else if (const auto* h = std::get_if<HelixRecord>(&e.data)) {
            p.kind = PartKind::Rail;
            p.designation = h->profile;
            // A rail's length comes only from the built solid. A zero here stays zero.
            p.cutLength = s.cutLength;
        } else if (const auto* pl = std::get_if<PlateRecord>(&e.data)) {
            p.kind = PartKind::Plate;
            p.thickness = pl->thickness;
            p.designation = "PL" + Num(pl->thickness);
        } else if (const auto* u = std::get_if<UserObjectRecord>(&e.data)) {
            // The shop makes a tread from a plate and a tube sleeve welded together.
            StepGeometry g;
            try {
                // A step that cannot be looked up is named in `problems` and makes no piece.
                g = LookupStep(catalogs, u->database, u->name, mm);
            } catch (const std::exception& ex) {
                out.problems.push_back("element " + std::to_string(e.id) + ": " + ex.what());
                continue;
            }
            // A negative sleeve radius is taken as 0.
            const double t = g.shape.plateThickness, rs = std::max(0.0, g.shape.sleeveRadius);
            // The bore is the radius less half the plate thickness. For example, rs = 30 and t = 8
            // give a bore of 26, a wall of 4 and the designation "CHS 60x4".
            const double bore = rs > t / 2 ? rs - t / 2 : 0.0;
            const double length = g.shape.sleeveLength;
            p.grade = stairGrade.count(e.macro) ? stairGrade[e.macro] : std::string();
            p.density = DensityOf(catalogs, p.grade);
            // A sleeve is made only when its wall has some thickness and it is longer than the
            // plate is thick.
            const bool sleeve = rs > bore && length > t;
            Piece plate = p;
            plate.kind = PartKind::TreadPlate;
            plate.role = "treadplate";
            plate.thickness = t;
            plate.designation = "PL" + Num(t);
            // The "|plate" (6 characters) and "|sleeve" (7 characters) suffixes are stripped again
            // below by substr to find the tread's shared base key.
            plate.shapeKey = p.shapeKey + "|plate";
            TreadFold fold;
            fold.radius = g.radius;
            fold.thickness = t;
            fold.depth = g.shape.edgeDepth;
            fold.halfLength = g.shape.edgeLength / 2;
            // The fold is given with its top at z = 0.
            fold.top = 0;
            plate.fold = fold;
            plate.cutLength = 0;
            piecesOf[e.id].push_back(pieces.size());
            pieces.push_back(plate);
            if (sleeve) {
                Piece sl = p;
                sl.kind = PartKind::Member;
                sl.role = "sleeve";
                sl.designation = "CHS " + Num(2 * rs) + "x" + Num(rs - bore);
                sl.shapeKey = p.shapeKey + "|sleeve";
                sl.cutLength = length;
                gp_Trsf down;
                down.SetTranslation(gp_Vec(0, 0, -length));
                // The sleeve's own axes sit `length` below the step's axes. Its solid is lifted by
                // the same amount after the split, so that it runs along its own z from 0.
                sl.placement = p.placement * down;
                // Only this split code reads it. The sleeve's reading never uses `thickness`.
                sl.thickness = rs;  // the sleeve's outer radius, for the split below
                piecesOf[e.id].push_back(pieces.size());
                pieces.push_back(sl);
            }
            continue;
        } else {
            // Records of any other kind make no piece.
            out.problems.push_back("element " + std::to_string(e.id) + " (" + s.kind + ") is no shop part");
            continue;
        }
        piecesOf[e.id].push_back(pieces.size());
        pieces.push_back(std::move(p));
    }
    // Elements of the staircases given (one left out whole is the caller's to name) that have no solid.
    std::set<int> stairsGiven;
    // Staircases given are those with at least one solid.
    for (const ElementSolid& s : model.solids) stairsGiven.insert(model.RecordOf(s).macro);
    for (const auto& e : records.elements) {
        // Elements of a given staircase that produced no solid are each named once.
        if (built.count(e.id) || !stairsGiven.count(e.macro)) continue;
        out.problems.push_back("element " + std::to_string(e.id) + " (" + KindName(e) + ") has no solid");
    }

    // Treads split once per solid: the plate less the sleeve's cylinder, and the sleeve.
    {
        // One plate per distinct solid. Treads that share a key share one split.
        std::vector<std::size_t> firstOf;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].kind == PartKind::TreadPlate && seen.insert(pieces[i].shapeKey).second) firstOf.push_back(i);
        std::map<std::string, double> sleeveRadius;
        for (const auto& p : pieces)
            if (p.role == "sleeve") sleeveRadius[p.shapeKey.substr(0, p.shapeKey.size() - 7)] = p.thickness;
        std::mutex m;
        // Each task writes only its own split. The shared map is locked just for the insert.
        ParallelFor(firstOf.size(), [&](std::size_t k) {
            const Piece& plate = pieces[firstOf[k]];
            // Strips "|plate" to get the key shared with the sleeve.
            const std::string base = plate.shapeKey.substr(0, plate.shapeKey.size() - 6);
            Split split;
            try {
                const auto rs = sleeveRadius.find(base);
                if (rs == sleeveRadius.end()) {
                    split.plate = plate.own;
                } else {
                    // The cylinder runs along own z from -1e4 to +1e4 document units, far past any
                    // tread, at the sleeve's outer radius.
                    const double big = 1e4;
                    const TopoDS_Shape cyl =
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -big), gp::DZ()), rs->second, 2 * big).Shape();
                    BRepAlgoAPI_Cut cut(plate.own, cyl);
                    BRepAlgoAPI_Common common(plate.own, cyl);
                    // A failure of either operation is caught below and leaves both shapes null.
                    // Reading then reports the tread as unsplit.
                    if (!cut.IsDone() || !common.IsDone()) throw std::runtime_error("splitting the tread failed");
                    split.plate = cut.Shape();
                    split.sleeve = common.Shape();
                }
            } catch (const Standard_Failure&) {
            } catch (const std::exception&) {
            }
            // std::map is not thread-safe, so inserts are serialised.
            const std::lock_guard lock(m);
            splits[base] = split;
        });
        for (auto& p : pieces) {
            // Looks up by base key. A tread with no sleeve keeps its whole solid as the plate.
            if (p.kind == PartKind::TreadPlate) p.own = splits[p.shapeKey.substr(0, p.shapeKey.size() - 6)].plate;
            else if (p.role == "sleeve") {
                gp_Trsf up;
                // Lifts the sleeve by its cut length, to match the placement shifted down above.
                up.SetTranslation(gp_Vec(0, 0, p.cutLength));
                const TopoDS_Shape s = splits[p.shapeKey.substr(0, p.shapeKey.size() - 7)].sleeve;
                // A null sleeve stays null, so reading reports it.
                p.own = s.IsNull() ? s : s.Moved(TopLoc_Location(up));
            }
        }
    }

    // Each distinct solid read once.
    std::map<std::string, std::size_t> readingOf;
    std::vector<std::size_t> readers;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (readingOf.emplace(pieces[i].shapeKey, readers.size()).second) readers.push_back(i);
    std::vector<Reading> readings(readers.size());
    // Each task fills only its own slot of the pre-sized vector, so no lock is needed.
    ParallelFor(readers.size(), [&](std::size_t k) {
        const Piece& p = pieces[readers[k]];
        Reading& r = readings[k];
        try {
            // Only pieces whose tread split failed reach here with a null shape.
            if (p.own.IsNull()) throw std::runtime_error("its solid could not be split into plate and sleeve");
            r.figures = FiguresOf(p.own);
            if (p.kind == PartKind::Plate) r.flat = PlateFlat(p.own, p.thickness, drillLimit);
            else if (p.kind == PartKind::TreadPlate) r.flat = TreadFlat(p.own, *p.fold, drillLimit);
            r.holes = HolesOf(p.own, drillLimit);
            if (p.kind == PartKind::Member) {
                // A hole along the member is its bore, not a drilled one.
                std::erase_if(r.holes, [](const PartHole& h) { return std::abs(h.axis.z()) > 1 - 1e-6; });
                r.cuts = EndCutsOf(p.own, p.cutLength);
            }
            // The fingerprint joins the kind prefix, designation and grade, then the figures in
            // millimetres. The rounding of each field sets how close two pieces must be to count
            // as alike.
            std::string fp = std::string(MarkPrefix(p.kind)) + "|" + p.designation + "|" + p.grade + "|";
            fp += Tenth(p.cutLength * mm) + Significant(r.figures.volume * mm * mm * mm) +
                  Significant(r.figures.area * mm * mm);
            for (int a = 0; a < 3; ++a) fp += Tenth(r.figures.centroid[a] * mm);
            // The second moments are divided by the largest diagonal moment, so only their ratios
            // are compared, to 1e-4. The 1e-30 floor avoids dividing by zero.
            const double scale = std::max({std::abs(r.figures.inertia[0]), std::abs(r.figures.inertia[1]),
                                           std::abs(r.figures.inertia[2]), 1e-30});
            for (double v : r.figures.inertia) {
                char buf[24];
                // For example, a ratio of 0.33337 gives round(3333.7), which prints as "3334,".
                const double q = std::round(v / scale * 1e4);
                std::snprintf(buf, sizeof buf, "%.0f,", q == 0 ? 0.0 : q);
                fp += buf;
            }
            for (const auto& h : r.holes) {
                fp += "h";
                for (int a = 0; a < 3; ++a) fp += Tenth(h.centre[a] * mm);
                fp += Tenth(h.diameter * mm);
            }
            // The flat area in mm² is divided by 100 and then taken to tenths, which rounds it to
            // 10 mm²; for example 12345 mm² gives "1235,". The bend count follows.
            if (r.flat) fp += "flat" + Tenth(r.flat->area * mm * mm / 100) + std::to_string(r.flat->bends.size());
            r.fingerprint = fp;
        } catch (const Standard_Failure& ex) {
            r.error = ex.GetMessageString();
        } catch (const std::exception& ex) {
            r.error = ex.what();
        }
    });

    // Pieces whose reading failed make no part; their element is named.
    std::vector<bool> good(pieces.size(), true);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Every piece that shares a failed solid is named, each with its own element.
        const Reading& r = readings[readingOf[pieces[i].shapeKey]];
        if (r.error.empty()) continue;
        good[i] = false;
        out.problems.push_back("element " + std::to_string(pieces[i].element) + " (" + pieces[i].role +
                               "): " + r.error);
    }

    // Parts by fingerprint; the first piece of each stands for all.
    std::map<std::string, std::size_t> partOf;  // fingerprint -> index into out.parts
    // SIZE_MAX marks a piece with no part, one whose reading failed.
    std::vector<std::size_t> pieceToPart(pieces.size(), SIZE_MAX);
    std::vector<double> pieceHeight(pieces.size(), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!good[i]) continue;
        const Piece& p = pieces[i];
        const Reading& r = readings[readingOf[p.shapeKey]];
        // The centroid in own axes taken to the model. Its z is the piece's height up the stair.
        const gp_Pnt c = gp_Pnt(r.figures.centroid.x(), r.figures.centroid.y(), r.figures.centroid.z())
                             .Transformed(p.placement);
        pieceHeight[i] = c.Z();
        // Pieces with different keys but equal fingerprints join one part. The first piece
        // supplies the part's solid and figures.
        auto [it, added] = partOf.emplace(r.fingerprint, out.parts.size());
        if (added) {
            Part part;
            part.kind = p.kind;
            part.role = p.role;
            part.designation = p.designation;
            part.grade = p.grade;
            part.fingerprint = r.fingerprint;
            part.solid = p.own;
            part.holes = r.holes;
            part.flat = r.flat;
            // Volume in cubic document units, times toKg to get m³, times the density.
            part.mass = r.figures.volume * toKg * p.density;
            part.paintArea = r.figures.area;
            if (p.kind == PartKind::Member || p.kind == PartKind::Rail) {
                part.length = p.cutLength;
                part.startCut = r.cuts.start;
                part.endCut = r.cuts.end;
                // A bent rail's ends are fitted to the posts it meets; its cut is in its STEP.
                part.coped = r.cuts.coped || (p.kind == PartKind::Rail && p.fitted);
            } else if (r.flat) {
                double x0, y0, x1, y1;
                // A plate's length and width are the extent of its flat outline, arcs included.
                ContourBox(r.flat->outer, x0, y0, x1, y1);
                part.length = x1 - x0;
                part.width = y1 - y0;
                part.thickness = p.thickness;
            }
            out.parts.push_back(std::move(part));
        }
        pieceToPart[i] = it->second;
        out.parts[it->second].instances.push_back({p.element, p.staircase, p.placement, c.Z()});
    }

    // Part marks: kept ones stay, new ones numbered by kind, then up the stair.
    Numbering numbering(book);
    {
        std::vector<std::size_t> fresh;
        for (std::size_t k = 0; k < out.parts.size(); ++k) {
            Part& part = out.parts[k];
            // A fingerprint already in the book keeps its mark. Only new fingerprints are
            // numbered.
            const auto kept = book.marks.find(part.fingerprint);
            if (kept != book.marks.end()) part.mark = kept->second;
            else fresh.push_back(k);
        }
        // Every part has at least one instance, so 1e300 never survives.
        const auto lowest = [&](const Part& p) {
            double h = 1e300;
            int id = INT32_MAX;
            for (const auto& i : p.instances) {
                h = std::min(h, i.height);
                id = std::min(id, i.element);
            }
            // The lowest instance's height in tenths of a millimetre, then the lowest element id.
            // The two minima may come from different instances.
            return std::pair(std::round(h * mm * 10), id);
        };
        // Sorts by kind, then lowest first. For example, two new "m" parts at 120.0 mm and 3400.0
        // mm become m(n+1) and m(n+2) in that order.
        std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) {
            const Part &pa = out.parts[a], &pb = out.parts[b];
            if (pa.kind != pb.kind) return KindOrder(pa.kind) < KindOrder(pb.kind);
            return lowest(pa) < lowest(pb);
        });
        // Each new mark is stored under its fingerprint, so later runs keep it.
        for (std::size_t k : fresh) {
            Part& part = out.parts[k];
            part.mark = numbering.Next(MarkPrefix(part.kind));
            book.marks[part.fingerprint] = part.mark;
        }
    }

    // Shop assemblies: pieces joined by shop welds (and each tread's plate and sleeve).
    Joins joins(pieces.size());
    // A tread's plate and sleeve share an element, so they always fall into one group.
    for (const auto& [element, list] : piecesOf)
        for (std::size_t k = 1; k < list.size(); ++k) joins.Join(list[0], list[k]);
    for (const auto& e : records.elements) {
        int a = 0, b = 0;
        if (const auto* w = std::get_if<WeldRecord>(&e.data)) a = w->first, b = w->second;
        else if (const auto* w = std::get_if<LineWeldRecord>(&e.data)) a = w->first, b = w->second;
        else continue;
        const auto ia = piecesOf.find(a), ib = piecesOf.find(b);
        // Welds to elements with no piece join nothing.
        if (ia == piecesOf.end() || ib == piecesOf.end()) continue;
        // The first piece of each element stands for it. Its other pieces are already joined to it
        // above.
        joins.Join(ia->second.front(), ib->second.front());
    }
    std::map<std::size_t, std::vector<std::size_t>> groups;
    // Failed pieces belong to no group, though a join made through one still links the pieces on
    // either side.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (good[i]) groups[joins.Root(i)].push_back(i);

    struct Group {
        std::vector<std::size_t> pieces;
        std::size_t main = 0;
        std::string fingerprint;
        char prefix = 'A';
        double height = 0;
    };
    std::vector<Group> found;
    for (auto& [root, list] : groups) {
        Group g;
        g.pieces = list;
        // The main piece is the one of the heaviest part. Masses within 1e-9 kg are treated as
        // equal, and the lower mark wins.
        g.main = list.front();
        for (std::size_t i : list) {
            const Part& a = out.parts[pieceToPart[i]];
            const Part& b = out.parts[pieceToPart[g.main]];
            if (a.mass > b.mass + 1e-9 || (std::abs(a.mass - b.mass) <= 1e-9 && a.mark < b.mark)) g.main = i;
        }
        const std::string& role = pieces[g.main].role;
        // The main piece's role picks the assembly prefix. For example, a tread whose plate
        // outweighs its sleeve gets 'T'. Any other role gets 'A'.
        g.prefix = role == "tube" || role == "baseplate" ? 'C'
                   : role == "treadplate" || role == "sleeve" ? 'T'
                   : role == "post" || role == "handrail" || role == "lowerrail" || role == "middlerail" ? 'R'
                                                                                                          : 'A';
        // Maps model coordinates into the main piece's own axes.
        const gp_Trsf toMain = pieces[g.main].placement.Inverted();
        std::vector<std::string> keys;
        for (std::size_t i : list)
            keys.push_back(out.parts[pieceToPart[i]].fingerprint + "@" + RelativeKey(toMain * pieces[i].placement, mm));
        // Sorting makes the key independent of the order of the pieces.
        std::sort(keys.begin(), keys.end());
        g.fingerprint = std::string("assembly|") + g.prefix;
        for (const auto& k : keys) g.fingerprint += "|" + k;
        // Height of the main piece's centroid, used to order marks.
        g.height = pieceHeight[g.main];
        found.push_back(std::move(g));
    }
    std::map<std::string, std::size_t> assemblyOf;
    std::vector<std::size_t> groupAssembly(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        // Groups with equal fingerprints are instances of one assembly. The first group supplies
        // the main part and the count of each part.
        auto [it, added] = assemblyOf.emplace(found[k].fingerprint, out.assemblies.size());
        if (added) {
            Assembly a;
            a.fingerprint = found[k].fingerprint;
            a.mainPart = out.parts[pieceToPart[found[k].main]].mark;
            for (std::size_t i : found[k].pieces) ++a.parts[out.parts[pieceToPart[i]].mark];
            out.assemblies.push_back(std::move(a));
        }
        groupAssembly[k] = it->second;
        Assembly& a = out.assemblies[it->second];
        // One entry per instance: the main piece's staircase.
        a.staircases.push_back(pieces[found[k].main].staircase);
        std::vector<int> elements;
        // Element ids without repeats. A tread's plate and sleeve give one id.
        for (std::size_t i : found[k].pieces)
            if (std::find(elements.begin(), elements.end(), pieces[i].element) == elements.end())
                elements.push_back(pieces[i].element);
        a.elements.push_back(std::move(elements));
    }
    {
        std::vector<std::size_t> fresh;
        std::map<std::size_t, std::pair<double, char>> order;
        for (std::size_t k = 0; k < found.size(); ++k) {
            // Each assembly's order key is the height and prefix of its lowest group. A prefix of
            // 0 means the key is not set yet.
            auto& o = order[groupAssembly[k]];
            // For example, instances at 300 and 150 leave {150, 'T'}.
            if (o.second == 0 || found[k].height < o.first) o = {found[k].height, found[k].prefix};
        }
        for (std::size_t k = 0; k < out.assemblies.size(); ++k) {
            Assembly& a = out.assemblies[k];
            const auto kept = book.marks.find(a.fingerprint);
            if (kept != book.marks.end()) a.mark = kept->second;
            else fresh.push_back(k);
        }
        // Sorts new assemblies by prefix character ('A' < 'C' < 'R' < 'T'), then by lowest height
        // in tenths of a millimetre.
        std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) {
            const auto &oa = order[a], &ob = order[b];
            if (oa.second != ob.second) return oa.second < ob.second;
            return std::round(oa.first * mm * 10) < std::round(ob.first * mm * 10);
        });
        for (std::size_t k : fresh) {
            Assembly& a = out.assemblies[k];
            // The prefix is an upper-case letter, so Numbering counts it apart from the lower-case
            // part prefixes.
            a.mark = numbering.Next(std::string(1, order[k].second));
            book.marks[a.fingerprint] = a.mark;
        }
    }

    // Staircases, each the top assembly of its shop assemblies.
    std::map<int, Staircase> stairs;
    // Only those given: one left out whole has no place in the package.
    for (const auto& m : records.macros)
        if (stairsGiven.count(m.id)) stairs[m.id].id = m.id;
    // A staircase lists its groups' assembly marks, with repeats. A staircase that appears only
    // through a group is added here too.
    for (std::size_t k = 0; k < found.size(); ++k) {
        const int stair = pieces[found[k].main].staircase;
        stairs[stair].id = stair;
        stairs[stair].assemblies.push_back(out.assemblies[groupAssembly[k]].mark);
    }
    for (auto& [id, st] : stairs) {
        // Id 0 gets no mark and no entry in the output.
        if (id == 0) continue;
        // The mark is tied to the macro id alone, not to the staircase's contents.
        const std::string fp = "staircase|" + std::to_string(id);
        const auto kept = book.marks.find(fp);
        st.mark = kept != book.marks.end() ? kept->second : numbering.Next("H");
        book.marks[fp] = st.mark;
        // Sorted by plain string order, so "T10" comes before "T2".
        std::sort(st.assemblies.begin(), st.assemblies.end());
        out.staircases.push_back(st);
    }

    // Welds, listed with the assembly they join.
    std::map<std::size_t, std::size_t> groupOfPiece;
    for (std::size_t k = 0; k < found.size(); ++k)
        for (std::size_t i : found[k].pieces) groupOfPiece[i] = k;
    // Cache keyed by the shared shape, so solids that are copies of one shape are measured once.
    std::map<const TopoDS_TShape*, double> volumes;
    std::mutex vm;
    std::vector<const ElementSolid*> measured = weldSolids;
    measured.insert(measured.end(), boltSolids.begin(), boltSolids.end());
    std::vector<double> volumeOf(measured.size());
    ParallelFor(measured.size(), [&](std::size_t k) {
        // Welds come first and bolts after, so bolt k's volume is at weldSolids.size() + k.
        const TopoDS_TShape* key = measured[k]->shape.TShape().get();
        {
            const std::lock_guard lock(vm);
            // Looks in the cache under the lock. Measuring happens outside it, so two tasks may
            // measure one shape at the same time and store the same value.
            if (const auto it = volumes.find(key); it != volumes.end()) {
                volumeOf[k] = it->second;
                return;
            }
        }
        // The location is dropped before measuring. Volume does not change with where the solid
        // stands.
        const double v = FiguresOf(measured[k]->shape.Located(TopLoc_Location())).volume;
        const std::lock_guard lock(vm);
        volumes[key] = v;
        volumeOf[k] = v;
    });
    for (std::size_t k = 0; k < weldSolids.size(); ++k) {
        const ElementSolid& s = *weldSolids[k];
        const ElementRecord& e = model.RecordOf(s);
        ShopWeld w;
        w.element = e.id;
        int first = 0, type = 0;
        if (const auto* r = std::get_if<WeldRecord>(&e.data)) first = r->first, type = r->weldType, w.throat = r->thickness;
        if (const auto* r = std::get_if<LineWeldRecord>(&e.data)) first = r->first, type = r->weldType, w.throat = r->thickness;
        // A weld is listed under the assembly of its first joined element's first piece. Otherwise
        // its assembly stays empty.
        if (const auto it = piecesOf.find(first); it != piecesOf.end() && groupOfPiece.count(it->second.front()))
            w.assembly = out.assemblies[groupAssembly[groupOfPiece[it->second.front()]]].mark;
        w.type = "fillet";
        // The last catalog entry with a matching code wins. With no match the type stays "fillet".
        for (const auto& wt : catalogs.weldTypes)
            if (wt.code == type) w.type = wt.name;
        w.length = s.weldLength;
        // Weld and bolt masses use the density DensityOf gives for an empty grade.
        w.mass = volumeOf[k] * toKg * DensityOf(catalogs, "");
        out.welds.push_back(w);
    }
    // Sorted by assembly mark, then element id.
    std::sort(out.welds.begin(), out.welds.end(), [](const ShopWeld& a, const ShopWeld& b) {
        return std::tie(a.assembly, a.element) < std::tie(b.assembly, b.element);
    });

    // Bolts: bought, listed by size, grade and length.
    std::map<std::tuple<std::string, std::string, long long>, PurchasedPart> bolts;
    for (std::size_t k = 0; k < boltSolids.size(); ++k) {
        const ElementSolid& s = *boltSolids[k];
        const ElementRecord& e = model.RecordOf(s);
        const auto& r = std::get<BoltsRecord>(e.data);
        if (!s.bolts) continue;
        // Bolts are grouped by name, grade and length rounded to a tenth of a millimetre.
        const auto key = std::make_tuple(s.bolts->bolt.name, r.grade, std::llround(s.bolts->length * mm * 10));
        PurchasedPart& b = bolts[key];
        b.designation = s.bolts->bolt.name;
        b.grade = r.grade;
        b.length = s.bolts->length;
        // One bolt per head point.
        b.quantity += static_cast<int>(s.bolts->headPoints.size());
        // Bolt volumes are stored after all weld volumes in volumeOf.
        b.mass += volumeOf[weldSolids.size() + k] * toKg * DensityOf(catalogs, "");
        b.elements.push_back(e.id);
    }
    // Listed in key order: name, then grade, then length.
    for (auto& [key, b] : bolts) out.purchased.push_back(std::move(b));

    // Parts by kind, then number; assemblies by mark.
    const auto markOrder = [](const std::string& mark) {
        std::size_t i = 0;
        while (i < mark.size() && std::isalpha(static_cast<unsigned char>(mark[i]))) ++i;
        // A mark with no digits gets number 0.
        return std::pair(mark.substr(0, i), std::atoi(mark.c_str() + i));
    };
    // After this sort, pieceToPart indices no longer match `parts`. Nothing below uses them.
    std::sort(out.parts.begin(), out.parts.end(), [&](const Part& a, const Part& b) {
        if (a.kind != b.kind) return KindOrder(a.kind) < KindOrder(b.kind);
        return markOrder(a.mark) < markOrder(b.mark);
    });
    std::sort(out.assemblies.begin(), out.assemblies.end(),
              [&](const Assembly& a, const Assembly& b) { return markOrder(a.mark) < markOrder(b.mark); });
    return out;
}

} // namespace wb::fabrication
