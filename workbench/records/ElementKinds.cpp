// Element kind names and colours from the creating operation and its kind argument.
#include "workbench/records/ElementKinds.h"

#include <sstream>

namespace wb::geometry {

namespace {

std::string Number(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

struct KindVisitor {
    std::string operator()(const MemberRecord& r) const {
        switch (r.kind) {
        case 1: return "tube";
        case -3: return "post";
        default: return "member";
        }
    }
    std::string operator()(const HelixRecord& r) const {
        switch (r.kind) {
        case 2: return "handrail";
        case -4: return "lowerrail";
        case -5: return "middlerail";
        default: return "helixmember";
        }
    }
    std::string operator()(const PlateRecord& r) const {
        switch (r.kind) {
        case 5: return "baseplate";
        case -6: return "connectionplate";
        default: return "plate";
        }
    }
    std::string operator()(const UserObjectRecord& r) const { return r.kind == -2 ? "step" : "userobject"; }
    std::string operator()(const BoltsRecord&) const { return "bolts"; }
    std::string operator()(const WeldRecord&) const { return "weld"; }
    std::string operator()(const LineWeldRecord&) const { return "weld"; }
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

std::string KindName(const ElementRecord& e) { return std::visit(KindVisitor{}, e.data); }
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
