// Reader of the profile catalogue: sections with kind code, shape, dimensions, mass and section box.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"
#include "workbench/catalogs/ModelRange.h"
#include "component/host/Variant.h"

#include <cmath>

#include <map>

namespace wb::catalog {

namespace {

struct ShapeInfo {
    SectionShape shape;
    std::size_t dims;
};

const std::map<std::string, ShapeInfo>& Shapes() {
    static const std::map<std::string, ShapeInfo> shapes{
        {"CHS", {SectionShape::CircularHollow, 2}}, {"FLAT", {SectionShape::Flat, 2}},
        {"ANGLE", {SectionShape::Angle, 3}},        {"I", {SectionShape::ISection, 5}},
        {"RHS", {SectionShape::RectangularHollow, 3}}};
    return shapes;
}

} // namespace

void UniqueNames::Add(const Entry& entry, const std::string& name) {
    if (name.empty()) entry.Fail("empty name");
    if (!seen_.insert(name).second) entry.Fail("duplicate name");
}

std::vector<Profile> ReadProfiles(const std::filesystem::path& path) {
    const CatalogFile file(path);
    std::vector<Profile> out;
    UniqueNames names;
    std::size_t i = 0;
    for (const auto& item : file.Array("profiles")) {
        const Entry e(file, item, "entry " + std::to_string(++i));
        Profile p;
        p.name = e.Text("name");
        names.Add(e, p.name);
        p.kind = e.Whole("kind");
        const std::string shape = e.Text("shape");
        const auto s = Shapes().find(shape);
        if (s == Shapes().end()) e.Fail("unknown shape \"" + shape + "\"");
        p.shape = s->second.shape;
        p.units = e.Units("units");
        p.dims = e.Numbers("dims");
        if (p.dims.size() != s->second.dims)
            e.Fail("'dims' must hold " + std::to_string(s->second.dims) + " numbers for shape " + shape);
        for (double d : p.dims)
            if (!(d > 0)) e.Fail("'dims' must be greater than 0");
        p.massPerMetre = e.Positive("massPerMetre");
        p.boxMin = e.Point("boxMin");
        p.boxMax = e.Point("boxMax");
        // the component takes the depth as |min| + |max| along index 2, so the box must straddle the axis
        for (int k = 1; k <= 2; ++k)
            if (!(p.boxMin[k] < 0 && p.boxMax[k] > 0)) e.Fail("the section box must enclose the member axis");
        // A section larger than the model could never be built.
        const double range = ModelRange(p.units);
        for (double d : p.dims)
            if (d > range) e.Fail("'dims' must be within the model's range of " + host::Variant::FormatNumber(range));
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(p.boxMin[k]) <= range && std::fabs(p.boxMax[k]) <= range))
                e.Fail("the section box must be within the model's range of " + host::Variant::FormatNumber(range));
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace wb::catalog
