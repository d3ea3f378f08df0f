// Building every element's solid: parts first, then fitted ends, then bolts (which hole the parts they clamp),
// then the welds that join them. Independent elements are built side by side.
#include "workbench/solids/ModelSolids.h"

#include "workbench/records/ElementKinds.h"
#include "workbench/solids/MemberLength.h"
#include "workbench/solids/Parallel.h"
#include "workbench/solids/Placement.h"
#include "workbench/solids/SplitClosed.h"

#include <Standard_Failure.hxx>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace wb::geometry {

namespace {

bool IsWeld(const ElementRecord& e) {
    return std::holds_alternative<WeldRecord>(e.data) || std::holds_alternative<LineWeldRecord>(e.data);
}

bool IsJoint(const ElementRecord& e) { return IsWeld(e) || std::holds_alternative<BoltsRecord>(e.data); }

// Steps do not know the stair's sense of turn; their neighbours in the same staircase tell it.
std::map<int, int> StepTurnSenses(const ModelRecords& records) {
    std::map<int, std::vector<const ElementRecord*>> byMacro;
    for (const auto& e : records.elements)
        if (std::holds_alternative<UserObjectRecord>(e.data)) byMacro[e.macro].push_back(&e);
    std::map<int, int> out;
    for (const auto& [macro, steps] : byMacro) {
        int sense = 1;
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const auto& a = std::get<UserObjectRecord>(steps[i]->data);
            const auto& b = std::get<UserObjectRecord>(steps[i + 1]->data);
            const double turn = a.direction.cross(b.direction).dot(a.normal);
            if (std::abs(turn) > 1e-9) {
                sense = turn > 0 ? 1 : -1;
                break;
            }
        }
        for (const auto* s : steps) out[s->id] = sense;
    }
    return out;
}

// Runs f; a failure of the kernel or of the record is written to `messages` naming the element.
template <class F>
bool Guard(int id, const char* what, std::ostream& messages, F&& f) {
    try {
        f();
        return true;
    } catch (const Standard_Failure& ex) {
        messages << "element " << id << ' ' << what << ": " << ex.GetMessageString() << '\n';
    } catch (const std::exception& ex) {
        messages << "element " << id << ' ' << what << ": " << ex.what() << '\n';
    } catch (...) {
        messages << "element " << id << ' ' << what << ": the geometry kernel failed\n";
    }
    return false;
}

// Work done side by side reports in creation order: each element writes into its own slot.
class Reports {
public:
    explicit Reports(std::size_t n) : slots_(n) {}
    std::ostream& operator[](std::size_t i) { return slots_[i]; }
    void FlushTo(std::ostream& out) {
        for (auto& s : slots_) {
            out << s.str();
            s.str({});
        }
    }

private:
    std::vector<std::ostringstream> slots_;
};

// Builds that share a cache run side by side, and a holed tread shares faces with the plain one.
std::mutex& HealingMutex() {
    static std::mutex m;
    return m;
}

BuiltElement BuildPart(const ElementRecord& e, const BuildContext& ctx, int turnSense) {
    return std::visit(
        [&](const auto& r) -> BuiltElement {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, MemberRecord>) return BuildMember(e, r, ctx);
            else if constexpr (std::is_same_v<T, HelixRecord>) return BuildHelixMember(e, r, ctx);
            else if constexpr (std::is_same_v<T, PlateRecord>) return BuildPlate(e, r, ctx);
            else if constexpr (std::is_same_v<T, UserObjectRecord>) return BuildStep(e, r, ctx, turnSense);
            else if constexpr (std::is_same_v<T, WeldRecord>) return BuildWeld(e, r, ctx);
            else if constexpr (std::is_same_v<T, LineWeldRecord>) return BuildLineWeld(e, r, ctx);
            else throw RecordError("bolts are built with what they clamp");
        },
        e.data);
}

// The member with all its fits applied, each against its partner as first built.
BuiltElement FitMember(const ElementRecord& e, const BuiltElement& member, const std::map<int, BuiltElement>& untrimmed,
                       const BuildContext& ctx, std::ostream& messages) {
    BuiltElement out = member;
    std::vector<FitPartner> partners;
    for (const FitRecord& fit : e.fits) {
        const auto to = untrimmed.find(fit.to);
        if (to == untrimmed.end()) {
            messages << "element " << e.id << ": fit to element " << fit.to << " ignored, it has no solid\n";
            continue;
        }
        partners.push_back({&to->second, fit.gap});
    }
    if (partners.empty()) return out;
    Guard(e.id, "left unfitted", messages, [&] { out = FitEnds(member, partners, ctx); });
    return out;
}

// Runs build(i) for the items taken, side by side, so that each shared piece is built by the first item in the
// records that makes it, and the others take it from there. Whichever thread came first would otherwise build it,
// from its own item's rounding, and two exports of one document could differ in a boolean's curves.
template <class Take, class KeyOf, class Build>
void PiecesFromFirstMaker(std::size_t n, Take take, KeyOf keyOf, Build build) {
    std::vector<std::string> keys(n);
    ParallelFor(n, [&](std::size_t i) {
        if (take(i)) keys[i] = keyOf(i);
    });
    std::set<std::string> made;
    std::vector<bool> first(n, false);
    for (std::size_t i = 0; i < n; ++i) first[i] = take(i) && (keys[i].empty() || made.insert(keys[i]).second);
    ParallelFor(n, [&](std::size_t i) {
        if (first[i]) build(i);
    });
    ParallelFor(n, [&](std::size_t i) {
        if (take(i) && !first[i]) build(i);
    });
}

// The key of the piece a fit or weld would share, or none when it cannot tell (its build then reports why).
template <class F>
std::string PieceKey(const BuildContext& ctx, F&& probe) {
    std::string key;
    BuildContext keys = ctx;
    keys.keyOnly = &key;
    try {
        probe(keys);
    } catch (...) {
        return {};
    }
    return key;
}

} // namespace

const ElementSolid* ModelSolids::Find(int id) const {
    for (const auto& s : solids)
        if (s.id == id) return &s;
    return nullptr;
}

ModelSolids BuildModelSolids(const nlohmann::json& dump, const Catalogs& catalogs, std::ostream& messages) {
    return BuildModelSolids(ReadModelRecords(dump, messages), catalogs, messages);
}

ModelSolids BuildModelSolids(ModelRecords records, const Catalogs& catalogs, std::ostream& messages,
                             const BuildProgress& progress, SolidCache* cache) {
    std::map<int, BuiltElement> built;
    std::optional<SolidCache> ownCache;
    if (!cache) cache = &ownCache.emplace();
    ShapeCache& shapes = cache->shapes;
    const BuildContext ctx{records, catalogs, built, &shapes, &cache->welds, &cache->clamps};
    const auto senses = StepTurnSenses(records);
    const auto& elements = records.elements;
    const std::size_t n = elements.size();
    Reports reports(n);
    std::vector<std::optional<BuiltElement>> slot(n);

    const auto buildInto = [&](std::size_t i) {
        const ElementRecord& e = elements[i];
        Guard(e.id, "skipped", reports[i], [&] {
            BuiltElement b = BuildPart(e, ctx, senses.count(e.id) ? senses.at(e.id) : 1);
            if (b.shape.IsNull()) throw RecordError("no solid came out");
            slot[i] = std::move(b);
        });
    };
    const auto collect = [&](auto&& which) {
        for (std::size_t i = 0; i < n; ++i)
            if (which(elements[i]) && slot[i]) built[elements[i].id] = *slot[i];
    };

    const auto count = [&](auto&& which) {
        return static_cast<std::size_t>(std::count_if(elements.begin(), elements.end(), which));
    };

    // Parts.
    {
        StageProgress stage(progress, "building parts", count([](const ElementRecord& e) { return !IsJoint(e); }));
        ParallelFor(n, [&](std::size_t i) {
            if (IsJoint(elements[i])) return;
            buildInto(i);
            stage.Finished();
        });
    }
    collect([](const ElementRecord& e) { return !IsJoint(e); });

    // Fits run on the untrimmed partners, so the order of the records does not change the result.
    {
        const std::map<int, BuiltElement> untrimmed = built;
        std::vector<std::optional<BuiltElement>> fitted(n);
        const auto isFitted = [&](const ElementRecord& e) { return !e.fits.empty() && untrimmed.count(e.id) > 0; };
        StageProgress stage(progress, "fitting ends", count(isFitted));
        PiecesFromFirstMaker(
            n, [&](std::size_t i) { return isFitted(elements[i]); },
            [&](std::size_t i) {
                return PieceKey(ctx, [&](const BuildContext& keys) {
                    std::ostringstream ignored;
                    FitMember(elements[i], untrimmed.at(elements[i].id), untrimmed, keys, ignored);
                });
            },
            [&](std::size_t i) {
                const ElementRecord& e = elements[i];
                fitted[i] = FitMember(e, untrimmed.at(e.id), untrimmed, ctx, reports[i]);
                stage.Finished();
            });
        for (std::size_t i = 0; i < n; ++i)
            if (fitted[i]) built[elements[i].id] = std::move(*fitted[i]);
    }

    // Bolts one group after another: each holes the parts it clamps.
    {
        StageProgress stage(progress, "holing for bolts",
                            count([](const ElementRecord& e) { return std::holds_alternative<BoltsRecord>(e.data); }));
        const PartBoxes boxes(built, &cache->boxes);
        for (std::size_t i = 0; i < n; ++i) {
            const auto* r = std::get_if<BoltsRecord>(&elements[i].data);
            if (!r) continue;
            Guard(elements[i].id, "skipped", reports[i], [&] {
                const BoltLayout layout = ClampBolts(*r, ctx, boxes);
                CutBoltHoles(layout, built, ctx.shapes);
                built[elements[i].id] = BuildBolts(elements[i], layout, ctx);
            });
            stage.Finished();
        }
    }

    // Welds against the finished parts.
    {
        StageProgress stage(progress, "building welds", count(IsWeld));
        PiecesFromFirstMaker(
            n, [&](std::size_t i) { return IsWeld(elements[i]); },
            [&](std::size_t i) {
                return PieceKey(ctx, [&](const BuildContext& keys) { BuildPart(elements[i], keys, 1); });
            },
            [&](std::size_t i) {
                buildInto(i);
                stage.Finished();
            });
    }
    collect(IsWeld);
    reports.FlushTo(messages);

    ModelSolids out;
    out.records = std::move(records);
    std::vector<std::optional<ElementSolid>> solids(n);
    // In order: solids that share faces (a holed tread and the plain one) must not be healed at the same time.
    for (std::size_t i = 0; i < n; ++i) {
        const ElementRecord& e = out.records.elements[i];
        const auto it = built.find(e.id);
        if (it == built.end()) continue;
        ElementSolid s;
        s.id = e.id;
        s.kind = KindName(e);
        s.name = s.kind + " " + std::to_string(e.id);
        s.record = i;
        // What leaves here is meshed and written: closed faces split, so every mesher covers them whole (helix
        // members are swept in pieces already).
        const TopoDS_Shape& b = it->second.shape;
        const TopoDS_Shape own = b.Located(TopLoc_Location());
        s.shape = shapes.Get(ShapeKey("split", own), [&] {
            const std::lock_guard healing(HealingMutex());
            return SplitClosedFaces(own);
        }).Moved(b.Location());
        s.axis = it->second.axis;
        if (s.axis && it->second.cutLength > 0) s.cutLength = it->second.cutLength;
        else if (s.axis) {
            // Measured once per solid in its own axes: the posts under a handrail are one solid placed many times.
            const gp_Trsf toOwn = PlacementOf(s.shape).Inverted();
            const MemberAxis ownAxis = Transformed(*s.axis, toOwn);
            const std::string key = ShapeKey("cut", s.shape) +
                                    ShapeKey("", {ownAxis.start.X(), ownAxis.start.Y(), ownAxis.start.Z(),
                                                  ownAxis.startTangent.X(), ownAxis.startTangent.Y(),
                                                  ownAxis.startTangent.Z(), ownAxis.length});
            std::optional<HelixRecord> ownHelix;
            if (it->second.helix) ownHelix = Transformed(*it->second.helix, toOwn);
            s.cutLength = cache->cutLengths.Get(key, [&] {
                return CutLength(s.shape.Located(TopLoc_Location()), ownAxis, ownHelix ? &*ownHelix : nullptr);
            });
        }
        s.bolts = it->second.bolts;
        s.weldLength = it->second.weldLength;
        solids[i] = std::move(s);
    }
    for (auto& s : solids)
        if (s) out.solids.push_back(std::move(*s));
    return out;
}

} // namespace wb::geometry
