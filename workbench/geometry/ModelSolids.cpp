// Building every element's solid: parts first, then fitted ends, then the welds and bolts that join them.
#include "workbench/geometry/ModelSolids.h"

#include "workbench/geometry/ElementKinds.h"

#include <Standard_Failure.hxx>
#include <nlohmann/json.hpp>

#include <map>

namespace wb::geometry {

namespace {

// Welds and bolts join other parts, so they are built in a separate pass after every part and its
// fits.
bool IsJoint(const ElementRecord& e) {
    return std::holds_alternative<WeldRecord>(e.data) || std::holds_alternative<LineWeldRecord>(e.data) ||
           std::holds_alternative<BoltsRecord>(e.data);
}

// Steps do not know the stair's sense of turn; their neighbours in the same staircase tell it.
std::map<int, int> StepTurnSenses(const ModelRecords& records) {
    // Steps are grouped by macro id and keep their record order within a group.
    std::map<int, std::vector<const ElementRecord*>> byMacro;
    for (const auto& e : records.elements)
        if (std::holds_alternative<UserObjectRecord>(e.data)) byMacro[e.macro].push_back(&e);
    std::map<int, int> out;
    for (const auto& [macro, steps] : byMacro) {
        int sense = 1;
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const auto& a = std::get<UserObjectRecord>(steps[i]->data);
            const auto& b = std::get<UserObjectRecord>(steps[i + 1]->data);
            // The cross product of consecutive step directions, projected on the first step's
            // normal, gives the turn sign. Example: normal (0,0,1) with directions (1,0,0) then
            // (0,1,0) gives +1.
            const double turn = a.direction.cross(b.direction).dot(a.normal);
            // Parallel consecutive directions give no answer, so the search moves on. A group with
            // one step, or with all directions parallel, keeps sense 1.
            if (std::abs(turn) > 1e-9) {
                sense = turn > 0 ? 1 : -1;
                break;
            }
        }
        for (const auto* s : steps) out[s->id] = sense;
    }
    return out;
}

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

} // namespace

const ElementSolid* ModelSolids::Find(int id) const {
    for (const auto& s : solids)
        if (s.id == id) return &s;
    return nullptr;
}

ModelSolids BuildModelSolids(const nlohmann::json& dump, const Catalogs& catalogs, std::ostream& messages) {
    return BuildModelSolids(ReadModelRecords(dump, messages), catalogs, messages);
}

ModelSolids BuildModelSolids(ModelRecords records, const Catalogs& catalogs, std::ostream& messages) {
    std::map<int, BuiltElement> built;
    // senses is computed once from the records, before any solid is built.
    const BuildContext ctx{records, catalogs, built};
    const auto senses = StepTurnSenses(records);

    const auto build = [&](const ElementRecord& e) {
        Guard(e.id, "skipped", messages, [&] {
            BuiltElement b = std::visit(
                [&](const auto& r) -> BuiltElement {
                    using T = std::decay_t<decltype(r)>;
                    if constexpr (std::is_same_v<T, MemberRecord>) return BuildMember(e, r, ctx);
                    else if constexpr (std::is_same_v<T, HelixRecord>) return BuildHelixMember(e, r, ctx);
                    else if constexpr (std::is_same_v<T, PlateRecord>) return BuildPlate(e, r, ctx);
                    else if constexpr (std::is_same_v<T, UserObjectRecord>)
                        return BuildStep(e, r, ctx, senses.count(e.id) ? senses.at(e.id) : 1);
                    else if constexpr (std::is_same_v<T, BoltsRecord>) return BuildBolts(e, r, ctx);
                    else if constexpr (std::is_same_v<T, WeldRecord>) return BuildWeld(e, r, ctx);
                    else return BuildLineWeld(e, r, ctx);
                },
                e.data);
            // An empty shape counts as a failure, is reported through Guard like an exception, and
            // leaves the element out of built.
            if (b.shape.IsNull()) throw RecordError("no solid came out");
            built[e.id] = std::move(b);
        });
    };

    for (const auto& e : records.elements)
        if (!IsJoint(e)) build(e);

    // Fits run on the untrimmed partners, so the order of the records does not change the result.
    const std::map<int, BuiltElement> untrimmed = built;
    for (const auto& e : records.elements) {
        auto it = built.find(e.id);
        // Elements that failed to build, or that have no fits, keep their solid as built.
        if (it == built.end() || e.fits.empty()) continue;
        HelixTrim trim;
        for (const FitRecord& fit : e.fits) {
            const auto to = untrimmed.find(fit.to);
            if (to == untrimmed.end()) {
                messages << "element " << e.id << ": fit to element " << fit.to << " ignored, it has no solid\n";
                continue;
            }
            // A helical member does not trim its solid per fit. Each fit narrows the shared trim
            // range, measured against the untrimmed solid, and the helix is rebuilt once after all
            // its fits.
            if (it->second.helix) {
                Guard(e.id, "left unfitted", messages, [&] { TrimHelixEnd(untrimmed.at(e.id), to->second, fit.gap, trim); });
                continue;
            }
            // A straight member trims a copy, so a failed fit leaves the earlier result in place
            // and the next fit goes on from it.
            BuiltElement trimmed = it->second;
            if (Guard(e.id, "left unfitted", messages, [&] { TrimMemberEnd(trimmed, to->second, fit.gap); }))
                it->second = std::move(trimmed);
        }
        // A rebuild happens only when the range was narrowed at either end; otherwise the full
        // helix solid stays.
        if (it->second.helix && (trim.from > 0 || trim.to < 1)) {
            Guard(e.id, "left unfitted", messages, [&] {
                // A record holding only the id is passed, so the rebuilt solid depends only on the
                // sub-helix. The full helix record is then restored on the result.
                ElementRecord shortened;
                shortened.id = e.id;
                it->second = BuildHelixMember(shortened, SubHelix(*it->second.helix, trim), ctx);
                it->second.helix = std::get<HelixRecord>(e.data);
            });
        }
    }

    // Joints are built after fitting, so built already holds the trimmed partners when they are
    // made.
    for (const auto& e : records.elements)
        if (IsJoint(e)) build(e);

    ModelSolids out;
    out.records = std::move(records);
    // Solids follow record order. Elements without a solid are left out, and s.record indexes
    // out.records.elements, which is final once the records have been moved in.
    for (std::size_t i = 0; i < out.records.elements.size(); ++i) {
        const ElementRecord& e = out.records.elements[i];
        auto it = built.find(e.id);
        if (it == built.end()) continue;
        ElementSolid s;
        s.id = e.id;
        s.kind = KindName(e);
        s.name = s.kind + " " + std::to_string(e.id);
        s.record = i;
        s.shape = it->second.shape;
        s.axis = it->second.axis;
        out.solids.push_back(std::move(s));
    }
    return out;
}

} // namespace wb::geometry
