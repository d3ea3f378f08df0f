// Element kind names and colours from the creating operation and its kind argument, by the kinds table.
#include "workbench/records/ElementKinds.h"

#include <sstream>
#include <string_view>
#include <utility>

namespace wb::geometry {

namespace {

std::string Number(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

// The operation a record comes from, and what it made when its kind is none of the staircase's.
struct OperationVisitor {
    std::pair<std::string_view, std::string_view> operator()(const MemberRecord&) const {
        return {"CreateMember", "member"};
    }
    std::pair<std::string_view, std::string_view> operator()(const HelixRecord&) const {
        return {"CreateHelixMember", "helixmember"};
    }
    std::pair<std::string_view, std::string_view> operator()(const PlateRecord&) const {
        return {"CreatePlate", "plate"};
    }
    std::pair<std::string_view, std::string_view> operator()(const UserObjectRecord&) const {
        return {"CreateUserObject", "userobject"};
    }
    std::pair<std::string_view, std::string_view> operator()(const BoltsRecord&) const {
        return {"CreateBolts", "bolts"};
    }
    std::pair<std::string_view, std::string_view> operator()(const WeldRecord&) const {
        return {"CreateWeld", "weld"};
    }
    std::pair<std::string_view, std::string_view> operator()(const LineWeldRecord&) const {
        return {"CreateLineWeld", "weld"};
    }
};

struct SizeVisitor {
    std::string operator()(const MemberRecord& r) const { return r.profile; }
    std::string operator()(const HelixRecord& r) const { return r.profile; }
    std::string operator()(const PlateRecord& r) const {
        return Number(r.width) + "x" + Number(r.height) + "x" + Number(r.thickness);
    }
    std::string operator()(const UserObjectRecord& r) const { return r.name; }
    std::string operator()(const BoltsRecord& r) const { return "D" + Number(r.diameter) + " " + r.grade; }
    std::string operator()(const WeldRecord& r) const { return "a" + Number(r.thickness); }
    std::string operator()(const LineWeldRecord& r) const { return "a" + Number(r.thickness); }
};

struct MaterialVisitor {
    std::string operator()(const MemberRecord& r) const { return r.material; }
    std::string operator()(const HelixRecord& r) const { return r.material; }
    std::string operator()(const PlateRecord& r) const { return r.material; }
    template <class T>
    std::string operator()(const T&) const {
        return {};
    }
};

} // namespace

const host::records::KindInfo* KindOf(const ElementRecord& e) {
    const int code = std::visit([](const auto& r) { return r.kind; }, e.data);
    return host::records::FindKind(std::visit(OperationVisitor{}, e.data).first, code);
}

std::string KindName(const ElementRecord& e) {
    if (const auto* k = KindOf(e)) return std::string(k->name);
    return std::string(std::visit(OperationVisitor{}, e.data).second);
}
std::string SizeText(const ElementRecord& e) { return std::visit(SizeVisitor{}, e.data); }
std::string MaterialOf(const ElementRecord& e) { return std::visit(MaterialVisitor{}, e.data); }

std::array<double, 3> KindColour(const std::string& kind) {
    if (kind == "tube") return {0.45, 0.47, 0.50};
    if (kind == "baseplate" || kind == "connectionplate" || kind == "plate") return {0.30, 0.40, 0.55};
    if (kind == "step" || kind == "userobject") return {0.75, 0.72, 0.62};
    if (kind == "handrail") return {0.80, 0.45, 0.15};
    if (kind == "lowerrail" || kind == "middlerail" || kind == "helixmember") return {0.85, 0.65, 0.25};
    if (kind == "post" || kind == "member") return {0.55, 0.35, 0.20};
    if (kind == "weld") return {0.85, 0.15, 0.15};
    if (kind == "bolts") return {0.20, 0.20, 0.20};
    return {0.6, 0.6, 0.6};
}

} // namespace wb::geometry
