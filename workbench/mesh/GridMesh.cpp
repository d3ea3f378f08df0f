// Grid meshes of four-sided curved faces: a fraction of the general mesher's work on them.
#include "workbench/mesh/GridMesh.h"

#include "workbench/solids/Parallel.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace wb::geometry {

namespace {

// Past this many segments along a side, the general mesher does better than a grid.
constexpr int kMostSegments = 256;

// One side of a four-sided face, as its outline runs round it.
struct Side {
    int edge = 0;         // index among the shape's edges
    bool along = true;    // the outline runs the way the edge's parameter does
};

// A face bounded by one outline of four edges, each a side of its grid. Sides 0 and 2 face each other, as do
// 1 and 3; the outline runs 0, 1, 2, 3 with the face on its left.
struct FourSided {
    TopoDS_Face face;  // as the shape holds it
    std::array<Side, 4> sides;
};

std::optional<FourSided> AsFourSided(const TopoDS_Face& face, const TopTools_IndexedMapOfShape& edges) {
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() == GeomAbs_Plane) return std::nullopt;  // the general mesher has planes in no time
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    int wires = 0;
    TopoDS_Wire wire;
    for (TopExp_Explorer w(forward, TopAbs_WIRE); w.More(); w.Next(), ++wires) wire = TopoDS::Wire(w.Current());
    if (wires != 1) return std::nullopt;
    int edgesInWire = 0;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) ++edgesInWire;
    if (edgesInWire != 4) return std::nullopt;  // the explorer below follows connections, and would skip a stray
    FourSided out;
    out.face = face;
    int n = 0;
    for (BRepTools_WireExplorer e(wire, forward); e.More(); e.Next(), ++n) {
        const TopoDS_Edge& edge = e.Current();
        if (n == 4 || BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, forward)) return std::nullopt;
        out.sides[n].edge = edges.FindIndex(edge);
        // The explorer hands each edge oriented as the outline runs along it on the forward face.
        out.sides[n].along = edge.Orientation() == TopAbs_FORWARD;
        if (out.sides[n].edge == 0) return std::nullopt;
    }
    if (n != 4) return std::nullopt;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (out.sides[a].edge == out.sides[b].edge) return std::nullopt;
    return out;
}

// How many equal steps of its parameter the edge needs: the chord of each stays within `deflection` of the curve
// and the tangent turns by at most `angle` along it.
int EdgeSegments(const TopoDS_Edge& edge, double deflection, double angle) {
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() == GeomAbs_Line) return 1;
    const double f = curve.FirstParameter(), l = curve.LastParameter();
    const auto fits = [&](int n) {
        gp_Pnt previous;
        gp_Vec previousTangent;
        curve.D1(f, previous, previousTangent);
        for (int k = 1; k <= n; ++k) {
            const double t = f + (l - f) * k / n, mid = f + (l - f) * (k - 0.5) / n;
            gp_Pnt p;
            gp_Vec tangent;
            curve.D1(t, p, tangent);
            const gp_Pnt chordMiddle((previous.XYZ() + p.XYZ()) / 2);
            if (curve.Value(mid).Distance(chordMiddle) > deflection) return false;
            if (tangent.Magnitude() > 1e-12 && previousTangent.Magnitude() > 1e-12 &&
                tangent.Angle(previousTangent) > angle)
                return false;
            previous = p;
            previousTangent = tangent;
        }
        return true;
    };
    // A first guess from the turn and bend of a few samples, then grown until every step fits.
    const int samples = 32;
    double turn = 0, bend = 0;
    gp_Pnt p0;
    gp_Vec t0;
    curve.D1(f, p0, t0);
    for (int k = 1; k <= samples; ++k) {
        gp_Pnt p;
        gp_Vec t;
        curve.D1(f + (l - f) * k / samples, p, t);
        const double theta = (t.Magnitude() > 1e-12 && t0.Magnitude() > 1e-12) ? t.Angle(t0) : 0;
        turn += theta;
        bend += std::sqrt(theta * p.Distance(p0) / (8 * deflection));
        p0 = p;
        t0 = t;
    }
    int n = std::max({1, static_cast<int>(std::ceil(turn / angle)), static_cast<int>(std::ceil(bend))});
    while (n <= kMostSegments && !fits(n)) n += std::max(1, n / 4);
    return n;
}

// A face's grid in its surface's parameters: the sides' points where the edges put them, the inside blended
// between the four sides (a Coons patch). Node (i, j), i across sides 3 to 1, j across sides 0 to 2.
struct Grid {
    int nu = 0, nv = 0;
    std::vector<gp_Pnt2d> uv;
    std::vector<gp_Pnt> xyz;  // on the edges' own curves along the sides, so faces that share an edge share its points
    std::array<std::vector<double>, 4> params;  // the edge's parameter at each point of a side, in the edge's order
    std::array<std::vector<int>, 4> nodes;       // the grid node at each of them
    int Index(int i, int j) const { return j * (nu + 1) + i; }
};

Grid LayOut(const FourSided& f, int nu, int nv, const TopTools_IndexedMapOfShape& edges) {
    Grid g;
    g.nu = nu;
    g.nv = nv;
    g.uv.resize((nu + 1) * (nv + 1));
    g.xyz.resize(g.uv.size());
    const TopoDS_Face forward = TopoDS::Face(f.face.Oriented(TopAbs_FORWARD));
    const std::array<int, 4> counts{nu, nv, nu, nv};
    for (int s = 0; s < 4; ++s) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(f.sides[s].edge));
        // The edge as this face holds it, in the face's own coordinates (a mesh leaves out the face's placement).
        TopoDS_Edge inFace;
        for (TopExp_Explorer e(forward, TopAbs_EDGE); e.More() && inFace.IsNull(); e.Next())
            if (e.Current().IsSame(edge)) inFace = TopoDS::Edge(e.Current().Moved(f.face.Location().Inverted()));
        double first = 0, last = 0;
        BRep_Tool::Range(inFace, first, last);
        double pf = 0, pl = 0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(inFace, TopoDS::Face(forward.Located(TopLoc_Location())), pf, pl);
        if (pcurve.IsNull()) throw Standard_Failure("no curve on the face");
        BRepAdaptor_Curve curve(inFace);
        const int n = counts[s];
        for (int k = 0; k <= n; ++k) {
            // Numbered in the edge's own order, so both faces of an edge compute the same parameters.
            const double t = first + (last - first) * k / n;
            const int m = f.sides[s].along ? k : n - k;  // how far along the outline
            const int node = s == 0 ? g.Index(m, 0)
                           : s == 1 ? g.Index(nu, m)
                           : s == 2 ? g.Index(nu - m, nv)
                                    : g.Index(0, nv - m);
            g.uv[node] = pcurve->Value(t);
            g.xyz[node] = curve.Value(t);
            g.params[s].push_back(t);
            g.nodes[s].push_back(node);
        }
    }
    const auto uv = [&](int i, int j) { return g.uv[g.Index(i, j)].XY(); };
    for (int j = 1; j < nv; ++j)
        for (int i = 1; i < nu; ++i) {
            const double s = double(i) / nu, t = double(j) / nv;
            const gp_XY p = (1 - t) * uv(i, 0) + t * uv(i, nv) + (1 - s) * uv(0, j) + s * uv(nu, j) -
                            ((1 - s) * (1 - t) * uv(0, 0) + s * (1 - t) * uv(nu, 0) + (1 - s) * t * uv(0, nv) +
                             s * t * uv(nu, nv));
            g.uv[g.Index(i, j)] = gp_Pnt2d(p);
        }
    return g;
}

// Whether the grid keeps within `deflection` of the face between its points: across (i), along (j), and at the
// cells' middles; and whether every cell keeps the outline's turn in the parameters (no folds).
struct GridFit {
    bool u = true, v = true, folded = false;
};

GridFit CheckGrid(const FourSided& f, Grid& g, double deflection) {
    const BRepAdaptor_Surface s(TopoDS::Face(f.face.Located(TopLoc_Location())), false);
    const auto at = [&](const gp_XY& p) { return s.Value(p.X(), p.Y()); };
    for (int j = 1; j < g.nv; ++j)
        for (int i = 1; i < g.nu; ++i) g.xyz[g.Index(i, j)] = at(g.uv[g.Index(i, j)].XY());
    const auto uv = [&](int i, int j) { return g.uv[g.Index(i, j)].XY(); };
    const auto xyz = [&](int i, int j) { return g.xyz[g.Index(i, j)].XYZ(); };
    GridFit fit;
    for (int j = 0; j < g.nv; ++j)
        for (int i = 0; i < g.nu; ++i) {
            const gp_XY a = uv(i, j), b = uv(i + 1, j), c = uv(i + 1, j + 1), d = uv(i, j + 1);
            if ((b - a).Crossed(c - a) <= 0 || (c - a).Crossed(d - a) <= 0) {
                fit.folded = true;
                return fit;
            }
        }
    for (int j = 1; j < g.nv && fit.u; ++j)
        for (int i = 0; i < g.nu && fit.u; ++i)
            if (at((uv(i, j) + uv(i + 1, j)) / 2).Distance(gp_Pnt((xyz(i, j) + xyz(i + 1, j)) / 2)) > deflection)
                fit.u = false;
    for (int i = 1; i < g.nu && fit.v; ++i)
        for (int j = 0; j < g.nv && fit.v; ++j)
            if (at((uv(i, j) + uv(i, j + 1)) / 2).Distance(gp_Pnt((xyz(i, j) + xyz(i, j + 1)) / 2)) > deflection)
                fit.v = false;
    if (fit.u && fit.v)
        for (int j = 0; j < g.nv; ++j)
            for (int i = 0; i < g.nu; ++i) {
                const gp_XY middle = (uv(i, j) + uv(i + 1, j) + uv(i + 1, j + 1) + uv(i, j + 1)) / 4;
                const gp_Pnt chord((xyz(i, j) + xyz(i + 1, j) + xyz(i + 1, j + 1) + xyz(i, j + 1)) / 4);
                if (at(middle).Distance(chord) > deflection) return GridFit{false, false, false};
            }
    return fit;
}

// The grid's triangles, turning as the outline does in the parameters: the way the surface's normal points.
struct GridMesh {
    Handle(Poly_Triangulation) triangulation;
    std::array<Handle(Poly_PolygonOnTriangulation), 4> sides;
};

GridMesh Triangulate(const Grid& g, double deflection) {
    GridMesh out;
    out.triangulation = new Poly_Triangulation(static_cast<int>(g.uv.size()), 2 * g.nu * g.nv, true);
    Poly_Triangulation& t = *out.triangulation;
    for (std::size_t k = 0; k < g.uv.size(); ++k) {
        t.SetNode(static_cast<int>(k) + 1, g.xyz[k]);
        t.SetUVNode(static_cast<int>(k) + 1, g.uv[k]);
    }
    const auto node = [&](int i, int j) { return g.Index(i, j) + 1; };
    int k = 1;
    for (int j = 0; j < g.nv; ++j)
        for (int i = 0; i < g.nu; ++i) {
            t.SetTriangle(k++, Poly_Triangle(node(i, j), node(i + 1, j), node(i + 1, j + 1)));
            t.SetTriangle(k++, Poly_Triangle(node(i, j), node(i + 1, j + 1), node(i, j + 1)));
        }
    t.Deflection(deflection);
    for (int s = 0; s < 4; ++s) {
        const int n = static_cast<int>(g.nodes[s].size());
        TColStd_Array1OfInteger nodes(1, n);
        TColStd_Array1OfReal params(1, n);
        for (int i = 0; i < n; ++i) {
            nodes(i + 1) = g.nodes[s][i] + 1;
            params(i + 1) = g.params[s][i];
        }
        out.sides[s] = new Poly_PolygonOnTriangulation(nodes, params);
        out.sides[s]->Deflection(deflection);
    }
    return out;
}

// Edges that must be split alike: the facing sides of each grid.
struct Classes {
    std::vector<int> parent;
    explicit Classes(int n) : parent(n + 1) { std::iota(parent.begin(), parent.end(), 0); }
    int Find(int a) { return parent[a] == a ? a : parent[a] = Find(parent[a]); }
    void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

} // namespace

int GridMeshFourSidedFaces(const TopoDS_Shape& shape, double deflection, double angle) {
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);

    // A face placed twice keeps one mesh; left to the general mesher, as are faces next to one already meshed.
    std::map<const void*, int> uses;
    for (int i = 1; i <= faces.Extent(); ++i) ++uses[faces(i).TShape().get()];
    const auto meshed = [](const TopoDS_Shape& f) {
        TopLoc_Location loc;
        return !BRep_Tool::Triangulation(TopoDS::Face(f), loc).IsNull();
    };

    std::vector<std::optional<FourSided>> found(faces.Extent());
    ParallelFor(found.size(), [&](std::size_t i) {
        const TopoDS_Face& face = TopoDS::Face(faces(static_cast<int>(i) + 1));
        if (uses.at(face.TShape().get()) != 1 || meshed(face)) return;
        try {
            found[i] = AsFourSided(face, edges);
        } catch (const Standard_Failure&) {
        }
        if (!found[i]) return;
        bool besideMeshed = false;
        for (const Side& side : found[i]->sides)
            for (const TopoDS_Shape& neighbour : edgeFaces.FindFromKey(edges(side.edge)))
                besideMeshed = besideMeshed || meshed(neighbour);
        if (besideMeshed) found[i].reset();
    });
    std::vector<FourSided> quads;
    for (auto& f : found)
        if (f) quads.push_back(std::move(*f));
    if (quads.empty()) return 0;

    // Each side's own need, then the most of its class: facing sides of a grid have as many points.
    std::vector<int> need(edges.Extent() + 1, 0);
    std::vector<int> sideEdges;
    for (const FourSided& q : quads)
        for (const Side& s : q.sides) sideEdges.push_back(s.edge);
    std::sort(sideEdges.begin(), sideEdges.end());
    sideEdges.erase(std::unique(sideEdges.begin(), sideEdges.end()), sideEdges.end());
    ParallelFor(sideEdges.size(), [&](std::size_t i) {
        const int e = sideEdges[i];
        try {
            need[e] = EdgeSegments(TopoDS::Edge(edges(e)), deflection, angle);
        } catch (const Standard_Failure&) {
            need[e] = kMostSegments + 1;
        }
    });
    Classes classes(edges.Extent());
    for (const FourSided& q : quads) {
        classes.Join(q.sides[0].edge, q.sides[2].edge);
        classes.Join(q.sides[1].edge, q.sides[3].edge);
    }
    std::vector<int> count(edges.Extent() + 1, 0);
    for (const int e : sideEdges) count[classes.Find(e)] = std::max(count[classes.Find(e)], need[e]);
    const auto countOf = [&](const FourSided& q, int side) { return count[classes.Find(q.sides[side].edge)]; };

    // Grids that stray from their surface inside get more points, their class with them, a few times over; what
    // still strays, or folds, is left to the general mesher.
    // Only grids on a class that grew are laid out again.
    std::vector<std::optional<Grid>> grids(quads.size());
    std::vector<GridFit> checks(quads.size());
    std::vector<char> stale(quads.size(), 1);
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        ParallelFor(quads.size(), [&](std::size_t i) {
            if (!stale[i]) return;
            grids[i].reset();
            const int nu = countOf(quads[i], 0), nv = countOf(quads[i], 1);
            if (nu > kMostSegments || nv > kMostSegments) {
                checks[i] = GridFit{false, false, true};
                return;
            }
            try {
                Grid g = LayOut(quads[i], nu, nv, edges);
                checks[i] = CheckGrid(quads[i], g, deflection);
                if (checks[i].u && checks[i].v && !checks[i].folded) grids[i] = std::move(g);
            } catch (const Standard_Failure&) {
                checks[i] = GridFit{false, false, true};
            }
        });
        if (round == rounds - 1) break;
        bool grown = false;
        std::vector<char> bumped(edges.Extent() + 1, 0);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (checks[i].folded) continue;
            for (const auto& [ok, side] : {std::pair{checks[i].u, 0}, std::pair{checks[i].v, 1}}) {
                const int c = classes.Find(quads[i].sides[side].edge);
                if (ok || bumped[c] || count[c] > kMostSegments) continue;
                bumped[c] = 1;
                count[c] += std::max(1, count[c] / 2);
                grown = true;
            }
        }
        if (!grown) break;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            stale[i] = 0;
            for (const Side& side : quads[i].sides) stale[i] |= bumped[classes.Find(side.edge)];
        }
    }

    std::vector<GridMesh> meshes(quads.size());
    ParallelFor(quads.size(), [&](std::size_t i) {
        if (grids[i]) meshes[i] = Triangulate(*grids[i], deflection);
    });
    // In order: an edge between two grids takes a polygon from each.
    BRep_Builder b;
    int done = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (meshes[i].triangulation.IsNull()) continue;
        b.UpdateFace(quads[i].face, meshes[i].triangulation);
        for (int s = 0; s < 4; ++s) {
            const TopoDS_Shape& edge = edges(quads[i].sides[s].edge);
            for (TopExp_Explorer e(quads[i].face, TopAbs_EDGE); e.More(); e.Next())
                if (e.Current().IsSame(edge)) {
                    b.UpdateEdge(TopoDS::Edge(e.Current()), meshes[i].sides[s], meshes[i].triangulation,
                                 quads[i].face.Location());
                    break;
                }
        }
        ++done;
    }
    return done;
}

} // namespace wb::geometry
