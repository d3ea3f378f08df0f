// Envelopes follow a member's path in short boxes, so a long helix is compared only where it passes.
#include "ClashCheck.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace geometry_fixture {

namespace {

using namespace wb::geometry;

// A solid without an axis gets its whole bounding box. A member gets n + 1 boxes at evenly spaced
// parameters along its path, each grown by size + step. For a 48.3 x 48.3 section, size = step =
// 34.15; a length of 3000 gives n = ceil(87.8) = 88, so 89 boxes grown by 68.3.
std::vector<Bnd_Box> Envelope(const ElementSolid& s) {
    Bnd_Box whole;
    BRepBndLib::Add(s.shape, whole);
    if (!s.axis) return {whole};
    const MemberAxis& ax = *s.axis;
    BRepAdaptor_Curve path(ax.path);
    const double size = std::hypot(ax.section.width, ax.section.depth) / 2;
    // The floor stops a section of zero size from dividing by zero in the count below.
    const double step = std::max(size, 1e-6);
    const int n = std::max(1, static_cast<int>(std::ceil(ax.length / step)));
    std::vector<Bnd_Box> boxes;
    for (int i = 0; i <= n; ++i) {
        Bnd_Box b;
        b.Add(path.Value(path.FirstParameter() + (path.LastParameter() - path.FirstParameter()) * i / n));
        // Grown by half the section's diagonal plus one step, so neighbouring boxes overlap and
        // the whole section between samples stays covered.
        b.Enlarge(size + step);
        boxes.push_back(b);
    }
    return boxes;
}

// True as soon as any box of one envelope meets any box of the other; an empty envelope never
// touches.
bool Touch(const std::vector<Bnd_Box>& a, const std::vector<Bnd_Box>& b) {
    for (const auto& x : a)
        for (const auto& y : b)
            if (!x.IsOut(y)) return true;
    return false;
}

std::set<std::pair<int, int>> AllowedPairs(const ModelSolids& model) {
    std::set<std::pair<int, int>> ok;
    // Both orders are inserted, so a lookup with (a.id, b.id) works whichever solid comes first.
    const auto allow = [&](int a, int b) {
        ok.insert({a, b});
        ok.insert({b, a});
    };
    for (const ElementSolid& s : model.solids) {
        const auto& data = model.RecordOf(s).data;
        if (const auto* w = std::get_if<WeldRecord>(&data)) allow(s.id, w->first), allow(s.id, w->second);
        if (const auto* w = std::get_if<LineWeldRecord>(&data)) allow(s.id, w->first), allow(s.id, w->second);
        if (s.bolts)
            for (int part : s.bolts->clamped) allow(s.id, part);
    }
    return ok;
}

} // namespace

std::vector<Clash> FindClashes(const ModelSolids& model, double tolerance) {
    std::vector<std::vector<Bnd_Box>> env;
    // env[i] belongs to model.solids[i]; the loop below relies on that index match.
    for (const auto& s : model.solids) env.push_back(Envelope(s));
    const auto allowed = AllowedPairs(model);
    std::vector<Clash> out;
    for (std::size_t i = 0; i < model.solids.size(); ++i)
        for (std::size_t j = i + 1; j < model.solids.size(); ++j) {
            const ElementSolid &a = model.solids[i], &b = model.solids[j];
            // The costly boolean runs only for pairs that are not allowed and whose envelopes
            // meet.
            if (allowed.count({a.id, b.id}) || !Touch(env[i], env[j])) continue;
            BRepAlgoAPI_Common common(a.shape, b.shape);
            if (!common.IsDone()) {
                // A failed boolean is reported as a clash with volume -1, so it is not passed over
                // silently.
                out.push_back({a.id, b.id, a.name + " / " + b.name + " (the boolean failed)", -1});
                continue;
            }
            GProp_GProps p;
            BRepGProp::VolumeProperties(common.Shape(), p);
            // The absolute value is taken, because the computed volume can come out negative.
            if (std::abs(p.Mass()) > tolerance) out.push_back({a.id, b.id, a.name + " / " + b.name, std::abs(p.Mass())});
        }
    return out;
}

} // namespace geometry_fixture
