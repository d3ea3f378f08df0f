// Bill of materials as CSV from the built solids: a row per element (cut lengths of fitted members, weld lengths
// as built, masses of the solids), then totals per profile and material and the bolt count.
#include "workbench/exchange/bom/BomWriter.h"
#include "workbench/records/CsvField.h"

#include "workbench/solids/BoltLayout.h"
#include "workbench/records/CatalogLookup.h"
#include "workbench/records/ElementKinds.h"
#include "workbench/solids/Quantities.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace wb::geometry {

namespace {

std::string Field(const std::string& s) { return CsvField(s); }

std::string Num(double v, int decimals) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(decimals);
    o << v;
    return o.str();
}

std::string Opt(const std::optional<double>& v, int decimals) { return v ? Num(*v, decimals) : std::string(); }

double SolidVolume(const TopoDS_Shape& shape) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(shape, p);
    return std::abs(p.Mass());
}

struct Total {
    int count = 0;
    double length = 0, area = 0, mass = 0;
};

} // namespace

void WriteBom(const ModelSolids& model, const Catalogs& catalogs, std::ostream& out, std::ostream& messages) {
    const ModelRecords& records = model.records;
    const std::string unit = records.units == UnitSystem::Imperial ? "in" : "mm";
    const double toCubicMetres = std::pow(records.MillimetresPerUnit() / 1000.0, 3);
    out << "id,kind,size,material,family,length_" << unit << ",area_" << unit << "2,mass_kg\n";

    std::map<std::string, Total> byProfile, byMaterial;
    std::map<std::tuple<std::string, std::string, double>, int> bolts;
    double totalMass = 0;
    for (const ElementSolid& s : model.solids) {
        const ElementRecord& e = model.RecordOf(s);
        std::optional<double> length, area;
        if (s.axis) length = s.cutLength;
        else if (s.bolts) length = s.bolts->length;
        else if (s.weldLength > 0) length = s.weldLength;
        if (const auto* p = std::get_if<PlateRecord>(&e.data)) area = p->width * p->height;
        else if (std::holds_alternative<UserObjectRecord>(e.data)) {
            try {
                area = QuantitiesOf(e, records, catalogs).area;
            } catch (const std::exception& ex) {
                messages << "element " << e.id << " has no area: " << ex.what() << '\n';
            }
        }
        const double mass = SolidVolume(s.shape) * toCubicMetres * DensityOf(catalogs, MaterialOf(e));
        const std::string kind = KindName(e);
        const std::string material = MaterialOf(e);
        out << e.id << ',' << Field(kind) << ',' << Field(SizeText(e)) << ',' << Field(material) << ','
            << Field(e.family) << ',' << Opt(length, 1) << ',' << Opt(area, 0) << ',' << Num(mass, 2) << '\n';
        totalMass += mass;

        if (IsMember(e)) {
            Total& t = byProfile[SizeText(e)];
            ++t.count;
            t.length += length.value_or(0);
            t.mass += mass;
        } else if (const auto* p = std::get_if<PlateRecord>(&e.data)) {
            Total& t = byProfile["PL " + Num(p->thickness, records.units == UnitSystem::Imperial ? 3 : 0)];
            ++t.count;
            t.area += area.value_or(0);
            t.mass += mass;
        } else if (const auto* b = std::get_if<BoltsRecord>(&e.data); b && s.bolts) {
            bolts[{s.bolts->bolt.name, b->grade, s.bolts->length}] += static_cast<int>(s.bolts->headPoints.size());
        }
        if (!std::holds_alternative<WeldRecord>(e.data) && !std::holds_alternative<LineWeldRecord>(e.data) &&
            !std::holds_alternative<BoltsRecord>(e.data)) {
            Total& t = byMaterial[material.empty() ? std::string("(unspecified)") : material];
            ++t.count;
            t.mass += mass;
        }
    }

    out << "\nprofile,count,length_" << unit << ",area_" << unit << "2,mass_kg\n";
    for (const auto& [name, t] : byProfile)
        out << Field(name) << ',' << t.count << ',' << (t.length > 0 ? Num(t.length, 1) : "") << ','
            << (t.area > 0 ? Num(t.area, 0) : "") << ',' << Num(t.mass, 2) << '\n';
    out << "\nmaterial,count,mass_kg\n";
    for (const auto& [name, t] : byMaterial) out << Field(name) << ',' << t.count << ',' << Num(t.mass, 2) << '\n';
    out << "\nbolt,grade,length_" << unit << ",count\n";
    for (const auto& [key, n] : bolts)
        out << Field(std::get<0>(key)) << ',' << Field(std::get<1>(key)) << ','
            << Num(std::get<2>(key), records.units == UnitSystem::Imperial ? 2 : 0) << ',' << n << '\n';
    out << "\ntotal,,,,,,," << Num(totalMass, 2) << '\n';
}

} // namespace wb::geometry
