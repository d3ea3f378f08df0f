// Reading the dump's element records into checked structs; one bad record never stops the others.
#include "workbench/geometry/ModelRecords.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace wb::geometry {

namespace {

using json = nlohmann::json;

// Beyond this a coordinate or length is no building part (ten kilometres in millimetres); the kernel's
// tolerances stop meaning anything long before doubles overflow.
constexpr double kLargest = 1e7;
// More turns than any staircase has; a larger sweep would only make the kernel approximate an endless helix.
constexpr double kLargestSweep = 2 * 3.14159265358979 * 100;

// Argument list with checked access: every getter names the argument it failed on.
class Args {
public:
    // The json is held by reference, so an Args must not outlive the json it was built from; each
    // caller here makes it from a local json that lives for the whole read. A non-list argument
    // value throws at once, before any getter runs.
    Args(const json& args, std::string op) : args_(args), op_(std::move(op)) {
        if (!args_.is_array()) Fail("arguments are not a list");
    }

    // Callers compare this size to tell argument layouts apart, such as a row that names its
    // target element first and a change that leaves the id out.
    std::size_t Size() const { return args_.size(); }

    // Indices are zero-based, but messages count from 1: asking for index 4 of a four-item list
    // reports "argument 5 is missing".
    const json& At(std::size_t i) const {
        if (i >= args_.size()) Fail("argument " + std::to_string(i + 1) + " is missing");
        return args_[i];
    }

    // Strings, booleans, null and non-finite values are refused; integers stored in the json are
    // read as doubles.
    double Number(std::size_t i) const {
        const json& v = At(i);
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            Fail("argument " + std::to_string(i + 1) + " is not a number");
        return v.get<double>();
    }

    // The range test runs before rounding, so 2147483647.4 passes and rounds to the largest int.
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    int Integer(std::size_t i) const {
        const double v = Number(i);
        if (v < -2147483648.0 || v > 2147483647.0) Fail("argument " + std::to_string(i + 1) + " is out of range");
        return static_cast<int>(std::lround(v));
    }

    // A null argument reads as empty text, so optional texts such as a material may be sent as
    // null; any other non-string throws.
    std::string Text(std::size_t i) const {
        const json& v = At(i);
        if (v.is_null()) return {};
        if (!v.is_string()) Fail("argument " + std::to_string(i + 1) + " is not a text");
        return v.get<std::string>();
    }

    Vec3 Point(std::size_t i) const { return ToVec(At(i), i); }

    // Each item is checked as a point, and a failure names the list's argument number, not the
    // item's position. An empty list passes; callers set their own minimum count.
    std::vector<Vec3> Points(std::size_t i) const {
        const json& v = At(i);
        if (!v.is_array()) Fail("argument " + std::to_string(i + 1) + " is not a list of points");
        std::vector<Vec3> out;
        for (const json& p : v) out.push_back(ToVec(p, i));
        return out;
    }

    // Every failure is a RecordError prefixed with the operation, as in "CreatePlate: width must
    // be greater than 0". ReadModelRecords catches it per record, so only that record is dropped.
    [[noreturn]] void Fail(const std::string& what) const { throw RecordError(op_ + ": " + what); }

private:
    // Each coordinate is type-checked before it is stored and range-checked after. So [0, 1e8, 0]
    // fails as "out of range", while [0, "a", 0] or a two-item list fails as "not a point".
    Vec3 ToVec(const json& v, std::size_t i) const {
        if (!v.is_array() || v.size() != 3) Fail("argument " + std::to_string(i + 1) + " is not a point");
        Vec3 out;
        for (int k = 0; k < 3; ++k) {
            if (!v[k].is_number() || !std::isfinite(v[k].get<double>()))
                Fail("argument " + std::to_string(i + 1) + " is not a point");
            out[k] = v[k].get<double>();
            if (std::abs(out[k]) > kLargest) Fail("argument " + std::to_string(i + 1) + " is out of range");
        }
        return out;
    }

    const json& args_;
    std::string op_;
};

// Only near-zero vectors are refused; the stored vector keeps its length and is not normalized
// here.
void RequireDirection(const Args& a, const Vec3& v, const char* what) {
    if (v.norm() < 1e-12) a.Fail(std::string(what) + " is a zero vector");
}

// The negated comparison also refuses NaN. The upper bound keeps lengths inside the same
// ten-kilometre range as coordinates.
void RequirePositive(const Args& a, double v, const char* what) {
    if (!(v > 0)) a.Fail(std::string(what) + " must be greater than 0");
    if (v > kLargest) a.Fail(std::string(what) + " is out of range");
}

// The bound is symmetric, so a sweep of -700 radians fails just as +700 does against the limit of
// about 628.3.
void RequireWithin(const Args& a, double v, double limit, const char* what) {
    if (std::abs(v) > limit) a.Fail(std::string(what) + " is out of range");
}

// Fixed positional layout: profile, start, orientation, axis, length, code, material, kind. Only
// the axis and the length are validated beyond type.
MemberRecord ReadMember(const Args& a) {
    MemberRecord r;
    r.profile = a.Text(0);
    r.start = a.Point(1);
    r.orientation = a.Point(2);
    r.axis = a.Point(3);
    r.length = a.Number(4);
    r.code = a.Integer(5);
    r.material = a.Text(6);
    r.kind = a.Integer(7);
    // Checks run after every argument is read, so a missing later argument is reported before a
    // zero axis.
    RequireDirection(a, r.axis, "axis");
    RequirePositive(a, r.length, "length");
    return r;
}

HelixRecord ReadHelix(const Args& a) {
    HelixRecord r;
    r.start = a.Point(0);
    r.sweep = a.Number(1);
    r.axis = a.Point(2);
    r.center = a.Point(3);
    r.rise = a.Number(4);
    r.profile = a.Text(5);
    r.code = a.Integer(6);
    r.material = a.Text(7);
    r.kind = a.Integer(8);
    RequireDirection(a, r.axis, "axis");
    RequireWithin(a, r.sweep, kLargestSweep, "sweep");
    RequireWithin(a, r.rise, kLargest, "rise");
    // This is the part of start-minus-center at right angles to the axis. Example: axis (0,0,2),
    // center (0,0,0), start (500,0,300) gives radial (500,0,0), a radius of 500. A start on the
    // axis line gives a zero radius and is refused.
    const Vec3 n = r.axis.normalized();
    const Vec3 radial = (r.start - r.center) - (r.start - r.center).dot(n) * n;
    if (radial.norm() < 1e-9) a.Fail("start lies on the axis");
    // A turn alone or a climb alone is accepted; only both at zero is refused.
    if (std::abs(r.sweep) < 1e-12 && std::abs(r.rise) < 1e-12) a.Fail("sweep and rise are both 0");
    return r;
}

PlateRecord ReadPlate(const Args& a) {
    PlateRecord r;
    r.width = a.Number(0);
    r.height = a.Number(1);
    r.thickness = a.Number(2);
    r.code = a.Integer(3);
    r.origin = a.Point(4);
    r.xDirection = a.Point(5);
    r.normal = a.Point(6);
    r.code2 = a.Integer(7);
    r.material = a.Text(8);
    r.kind = a.Integer(9);
    RequirePositive(a, r.width, "width");
    RequirePositive(a, r.height, "height");
    RequirePositive(a, r.thickness, "thickness");
    RequireDirection(a, r.normal, "normal");
    RequireDirection(a, r.xDirection, "x direction");
    // The length of the cross product of two unit vectors is the sine of their angle. Below 1e-9
    // they are parallel or opposite and cannot span the plate's two in-plane directions.
    if (r.xDirection.normalized().cross(r.normal.normalized()).norm() < 1e-9) a.Fail("x direction is along the normal");
    return r;
}

// From `first` on: diameter, pitch1, pitch2, rows, columns, first hole, normal.
HoleRecord ReadHoles(const Args& a, std::size_t first) {
    // Reading from an offset lets rows that name their target first (first = 1) and changes
    // without the id (first = 0) share one layout.
    HoleRecord h;
    h.diameter = a.Number(first);
    h.pitch1 = a.Number(first + 1);
    h.pitch2 = a.Number(first + 2);
    h.rows = a.Integer(first + 3);
    h.columns = a.Integer(first + 4);
    h.first = a.Point(first + 5);
    h.normal = a.Point(first + 6);
    RequirePositive(a, h.diameter, "hole diameter");
    RequireWithin(a, h.pitch1, kLargest, "hole pitch");
    RequireWithin(a, h.pitch2, kLargest, "hole pitch");
    // The product is taken as long so a large rows × columns cannot overflow int; a zero count
    // passes, and pitches are only bounded, so zero or negative pitches pass too.
    if (h.rows < 0 || h.columns < 0 || h.rows * static_cast<long>(h.columns) > 10000) a.Fail("hole count out of range");
    return h;
}

// Arguments 5 and 6 are not read here; FamilyOf takes argument 6 as the family text.
UserObjectRecord ReadUserObject(const Args& a) {
    UserObjectRecord r;
    r.database = a.Text(0);
    r.name = a.Text(1);
    r.insertion = a.Point(2);
    r.normal = a.Point(3);
    r.direction = a.Point(4);
    r.kind = a.Integer(7);
    RequireDirection(a, r.normal, "normal");
    RequireDirection(a, r.direction, "direction");
    return r;
}

BoltsRecord ReadBolts(const Args& a) {
    BoltsRecord r;
    const json& sel = a.At(0);
    // The first argument is an object with a required numeric diameter and an optional grade and
    // hole. Optional keys of the wrong type are left at their defaults without failing.
    if (!sel.is_object() || !sel.contains("diameter") || !sel["diameter"].is_number())
        a.Fail("argument 1 is not a bolt selection");
    r.diameter = sel["diameter"].get<double>();
    if (sel.contains("grade") && sel["grade"].is_string()) r.grade = sel["grade"].get<std::string>();
    if (sel.contains("hole") && sel["hole"].is_number() && std::isfinite(sel["hole"].get<double>()))
        r.hole = sel["hole"].get<double>();
    // Element ids that are not numbers are dropped, not failed: [12, "x", 3e10, 14] keeps 12 and
    // 14.
    const json& parts = a.At(1);
    if (!parts.is_array()) a.Fail("argument 2 is not a list of elements");
    for (const json& p : parts)  // an id beyond int names no element: left out as any other non-id is
        if (p.is_number() && std::abs(p.get<double>()) <= 2147483647.0) r.parts.push_back(p.get<int>());
    r.distance = a.Number(3);
    RequireWithin(a, r.distance, kLargest, "bolt distance");
    r.rows = a.Integer(4);
    r.count = a.Integer(5);
    r.first = a.Point(6);
    r.axis = a.Point(7);
    r.rowDirection = a.Point(8);
    r.kind = a.Integer(14);
    RequirePositive(a, r.diameter, "bolt diameter");
    RequireDirection(a, r.axis, "bolt axis");
    // Between 1 and 10000 bolts in all. A row direction is checked only when there is more than
    // one bolt, so a single bolt may carry a zero row direction.
    if (r.rows < 1 || r.count < 1 || r.rows * static_cast<long>(r.count) > 10000) a.Fail("bolt count out of range");
    if (r.count * static_cast<long>(r.rows) > 1) RequireDirection(a, r.rowDirection, "row direction");
    return r;
}

// The two joined element ids are read as integers but are not looked up in the element list here.
WeldRecord ReadWeld(const Args& a) {
    WeldRecord r;
    r.first = a.Integer(0);
    r.second = a.Integer(1);
    r.weldType = a.Integer(2);
    r.thickness = a.Number(3);
    r.code = a.Integer(5);
    r.kind = a.Integer(6);
    RequirePositive(a, r.thickness, "weld thickness");
    return r;
}

// The weld line needs at least two points; the face and side point lists may have any length,
// including none.
LineWeldRecord ReadLineWeld(const Args& a) {
    LineWeldRecord r;
    r.first = a.Integer(0);
    r.second = a.Integer(1);
    r.line = a.Points(2);
    r.faces = a.Points(3);
    r.sides = a.Points(4);
    r.weldType = a.Integer(5);
    r.thickness = a.Number(6);
    r.direction = a.Point(8);
    r.code = a.Integer(9);
    r.kind = a.Integer(10);
    RequirePositive(a, r.thickness, "weld thickness");
    if (r.line.size() < 2) a.Fail("the weld line needs two points");
    return r;
}

// FitMember arguments with or without the member's id in front; the 11 fit values may come nested or flat.
bool FitArgsCarryMember(const Args& a) { return a.Size() == 9 || a.Size() == 19; }

// The pointer points into the vector and stays valid only until the next push_back. Each caller
// uses it before any further element is added.
ElementRecord* FindMutable(std::vector<ElementRecord>& elements, int id) {
    for (auto& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

// Holes attach only to plates; any other target fails the row or the change that asked for them.
void ApplyHoles(ElementRecord& target, const HoleRecord& holes, const Args& a) {
    auto* plate = std::get_if<PlateRecord>(&target.data);
    if (!plate) a.Fail("element " + std::to_string(target.id) + " is not a plate");
    plate->holes.push_back(holes);
}

// IsMember accepts both straight and helical members.
void ApplyFit(ElementRecord& target, int to, const Args& a) {
    if (!IsMember(target)) a.Fail("element " + std::to_string(target.id) + " is not a member");
    // The gap comes last; negative or absurd values are ignored rather than inverting the fit.
    double gap = 0;
    // With only [target, partner] the last argument is the partner id, so a gap is read only from
    // three or more arguments. Example: [7, 9, 12.5] gives a gap of 12.5; a non-numeric last
    // argument leaves it 0.
    if (a.Size() > 2 && a.At(a.Size() - 1).is_number()) gap = a.Number(a.Size() - 1);
    // The negated test also catches NaN: -3, 1500 or NaN all become 0.
    if (!(gap >= 0 && gap < 1000)) gap = 0;
    target.fits.push_back({to, gap});
}

// A later operation recorded on the element itself (its id left out of the arguments).
void ApplyChange(ElementRecord& e, const json& change) {
    // A malformed change throws, and ReadModelRecords then skips the whole element that lists it.
    if (!change.is_object() || !change.contains("op") || !change["op"].is_string())
        throw RecordError("a change has no operation");
    const std::string op = change["op"].get<std::string>();
    // Missing args read as an empty list, so the first getter then fails with "argument 1 is
    // missing".
    const json args = change.contains("args") ? change["args"] : json::array();
    const Args a(args, op);
    // With two or more arguments the first is taken as the element id and the family is the
    // second; otherwise it is the first.
    if (op == "SetFamily") {
        e.family = a.Text(a.Size() >= 2 ? 1 : 0);
    } else if (op == "OffsetPlate") {
        auto* plate = std::get_if<PlateRecord>(&e.data);
        if (!plate) a.Fail("the element is not a plate");
        // o is 1 when the id comes first. Offsets add up across changes, and the running sum is
        // range-checked after each one.
        const std::size_t o = a.Size() >= 5 ? 1 : 0;
        plate->offset += Vec3(a.Number(o), a.Number(o + 1), a.Number(o + 3));
        for (int k = 0; k < 3; ++k) RequireWithin(a, plate->offset[k], kLargest, "offset");
    } else if (op == "AddHoles") {
        // At 11 or more arguments the hole values are read from the second argument on.
        ApplyHoles(e, ReadHoles(a, a.Size() >= 11 ? 1 : 0), a);
    } else if (op == "FitMember") {
        // Argument counts of 9 or 19 mean the member's own id comes first, so the partner id is at
        // index 1.
        ApplyFit(e, a.Integer(FitArgsCarryMember(a) ? 1 : 0), a);
    }
    // Other changes (moves of the macro object, ...) do not alter the element's solid.
}

// Only creation operations yield element data; any other name returns empty, and the caller
// reports it as unknown.
std::optional<ElementData> ReadData(const std::string& op, const Args& a) {
    if (op == "CreateMember") return ReadMember(a);
    if (op == "CreateHelixMember") return ReadHelix(a);
    if (op == "CreatePlate") return ReadPlate(a);
    if (op == "CreateUserObject") return ReadUserObject(a);
    if (op == "CreateBolts") return ReadBolts(a);
    if (op == "CreateWeld") return ReadWeld(a);
    if (op == "CreateLineWeld") return ReadLineWeld(a);
    return std::nullopt;
}

// Only user objects take a family at creation, from argument 7 when it is text. Every other kind
// starts empty, and a SetFamily change may set it later.
std::string FamilyOf(const ElementData& d, const json& args) {
    if (std::holds_alternative<UserObjectRecord>(d) && args.size() > 6 && args[6].is_string())
        return args[6].get<std::string>();
    return {};
}

void ReadProfiles(const json& dump, ModelRecords& out) {
    // Profiles are optional; without a profile object the map stays empty.
    if (!dump.contains("profiles") || !dump["profiles"].is_object()) return;
    for (const auto& [name, p] : dump["profiles"].items()) {
        DumpProfile d;
        if (p.contains("kind") && p["kind"].is_number()) d.kind = p["kind"].get<int>();
        if (p.contains("box") && p["box"].is_array() && p["box"].size() == 2) {
            // Each axis is checked on its own, so a box with one non-numeric coordinate still
            // fills the other two and leaves that one at its default.
            for (int k = 0; k < 3; ++k) {
                const json& a = p["box"][0];
                const json& b = p["box"][1];
                if (a.is_array() && b.is_array() && a.size() == 3 && b.size() == 3 && a[k].is_number() &&
                    b[k].is_number()) {
                    d.boxMin[k] = a[k].get<double>();
                    d.boxMax[k] = b[k].get<double>();
                }
            }
        }
        out.profiles[name] = d;
    }
}

// Accepts plain numbers, numeric text and objects wrapping a "value". Text yields its leading
// number, so "12.5 mm" gives 12.5 and "mm" gives nothing.
std::optional<double> AsNumber(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        std::istringstream in(v.get<std::string>());
        double d = 0;
        if (in >> d) return d;
    }
    // Nested wrappers are followed, so {"value": {"value": "3"}} gives 3.
    if (v.is_object() && v.contains("value")) return AsNumber(v["value"]);
    return std::nullopt;
}

void ReadMacros(const json& dump, ModelRecords& out) {
    if (!dump.contains("macros") || !dump["macros"].is_array()) return;
    for (const json& m : dump["macros"]) {
        // Non-object entries are skipped. Any object is kept, even with a missing id or position,
        // and those fields keep their defaults.
        if (!m.is_object()) continue;
        MacroRecord r;
        if (m.contains("id") && m["id"].is_number()) r.id = m["id"].get<int>();
        if (m.contains("position") && m["position"].is_array() && m["position"].size() == 3)
            for (int k = 0; k < 3; ++k)
                if (m["position"][k].is_number()) r.position[k] = m["position"][k].get<double>();
        // Params come either as an object keyed by id text or as a list of {id, value} objects.
        // Later entries with the same id overwrite earlier ones.
        if (m.contains("params")) {
            const json& p = m["params"];
            if (p.is_object()) {
                for (const auto& [key, value] : p.items())
                    if (auto n = AsNumber(value)) try {
                            // stoi reads a leading integer, so the keys "18" and "18a" both map to
                            // 18. A key with no leading digits throws, and only that entry is
                            // dropped.
                            r.numbers[std::stoi(key)] = *n;
                        } catch (const std::exception&) {
                        }
            } else if (p.is_array()) {
                for (const json& e : p)
                    if (e.is_object() && e.contains("id") && e["id"].is_number())
                        if (auto n = AsNumber(e.contains("value") ? e["value"] : json())) r.numbers[e["id"].get<int>()] = *n;
            }
        }
        out.macros.push_back(std::move(r));
    }
}

} // namespace

// A linear scan where the first element with the id wins.
const ElementRecord* ModelRecords::Find(int id) const {
    for (const auto& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

bool IsMember(const ElementRecord& record) {
    return std::holds_alternative<MemberRecord>(record.data) || std::holds_alternative<HelixRecord>(record.data);
}

// Profiles and macros are read before any element, so a bad element record never affects them.
ModelRecords ReadModelRecords(const json& dump, std::ostream& messages) {
    if (!dump.is_object() || !dump.contains("elements") || !dump["elements"].is_array())
        throw RecordError("the dump has no element list");
    ModelRecords out;
    // Only the exact text "imperial" switches the units; anything else keeps the default.
    if (dump.contains("units") && dump["units"].is_string() && dump["units"].get<std::string>() == "imperial")
        out.units = UnitSystem::Imperial;
    ReadProfiles(dump, out);
    ReadMacros(dump, out);

    // Counts, per element and operation, the changes already applied from the element's own record
    // that a separate row may repeat.
    std::map<std::pair<int, std::string>, int> notedChanges;  // (element, operation) -> changes not yet matched
    for (const json& e : dump["elements"]) {
        int id = 0;
        try {
            if (!e.is_object()) throw RecordError("the record is not an object");
            // An id that is missing or not a number stays 0, and that 0 also appears in the skip
            // message.
            if (e.contains("id") && e["id"].is_number()) id = e["id"].get<int>();
            if (!e.contains("op") || !e["op"].is_string()) throw RecordError("the record has no operation");
            const std::string op = e["op"].get<std::string>();
            const json args = e.contains("args") ? e["args"] : json::array();
            const Args a(args, op);

            // Operations recorded as rows of their own name their target first. The model server also notes them
            // among the target's changes; a row that a change already stands for is not applied twice.
            if (op == "AddHoles" || op == "FitMember") {
                const int target = a.Integer(0);
                ElementRecord* t = FindMutable(out.elements, target);
                // The target must already be read, so a row naming an element listed later, or one
                // that was skipped, fails and is dropped.
                if (!t) a.Fail("element " + std::to_string(target) + " is not in the model");
                // Example: element 5 lists two AddHoles changes, so the count for (5, "AddHoles")
                // is 2. The next two AddHoles rows for 5 are dropped, and a third is applied.
                if (int& noted = notedChanges[{target, op}]; noted > 0) {
                    --noted;
                    continue;
                }
                if (op == "AddHoles") ApplyHoles(*t, ReadHoles(a, 1), a);
                else ApplyFit(*t, a.Integer(1), a);
                continue;
            }

            auto data = ReadData(op, a);
            if (!data) throw RecordError("unknown operation " + op);
            // Creation records need a nonzero id, because fits, joints and changed rows find
            // elements by id.
            if (id == 0) throw RecordError(op + ": the record has no element id");
            ElementRecord r;
            r.id = id;
            r.op = op;
            if (e.contains("macro") && e["macro"].is_number()) r.macro = e["macro"].get<int>();
            r.family = FamilyOf(*data, args);
            r.data = std::move(*data);
            if (e.contains("changes") && e["changes"].is_array())
                for (const json& c : e["changes"]) {
                    // Changes apply in their listed order on top of the created data.
                    ApplyChange(r, c);
                    // "op" is known to be text here, because ApplyChange has already checked it
                    // and did not throw.
                    ++notedChanges[{id, c["op"].get<std::string>()}];
                }
            out.elements.push_back(std::move(r));
        } catch (const std::exception& ex) {
            // Any exception from this record, RecordError or a json access failure alike, ends up
            // here, and the loop goes on with the next record.
            messages << "element " << id << " skipped: " << ex.what() << '\n';
        }
    }
    return out;
}

} // namespace wb::geometry
