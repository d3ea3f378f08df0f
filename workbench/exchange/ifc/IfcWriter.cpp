// IFC4 entity instances written as ISO 10303-21 lines, attributes in the schema's order.
#include "workbench/exchange/ifc/IfcWriter.h"

#include "workbench/exchange/ifc/IfcStepText.h"

namespace wb::geometry::ifc {

namespace {

Value Label(std::string_view s) { return s.empty() ? Value::Null() : Value::Text(s); }

std::vector<Value> Coordinates(const Vec3& p) { return {Value::Real(p.x()), Value::Real(p.y()), Value::Real(p.z())}; }

void AppendReal(std::string& out, double v) { out += StepReal(v); }

} // namespace

Value Value::Text(std::string_view utf8) { return Value(StepString(utf8)); }
Value Value::Real(double v) { return Value(StepReal(v)); }
Value Value::Integer(long long v) { return Value(std::to_string(v)); }
Value Value::Enum(std::string_view name) { return Value(StepEnum(name)); }

Value Value::List(const std::vector<Value>& items) {
    std::string s = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += items[i].text_;
    }
    return Value(s + ")");
}

Value Value::Refs(const std::vector<Ref>& refs) {
    std::vector<Value> items;
    items.reserve(refs.size());
    for (Ref r : refs) items.push_back(Of(r));
    return List(items);
}

Value Value::Reals(const std::vector<double>& values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (double v : values) items.push_back(Real(v));
    return List(items);
}

IfcWriter::IfcWriter(std::ostream& out, std::string_view name, std::string_view timestamp) : out_(out) {
    out_ << "ISO-10303-21;\nHEADER;\n"
         << "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');\n"
         << "FILE_NAME(" << StepString(name) << ',' << StepString(timestamp) << ",(''),(''),'helko','helko','');\n"
         << "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
}

void IfcWriter::Finish() { out_ << "ENDSEC;\nEND-ISO-10303-21;\n"; }

Ref IfcWriter::Entity(std::string_view type, const std::vector<Value>& args) {
    const Ref r{next_++};
    line_.clear();
    line_ += '#';
    line_ += std::to_string(r.id);
    line_ += '=';
    line_ += type;
    line_ += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line_ += ',';
        line_ += args[i].Str();
    }
    line_ += ");\n";
    out_ << line_;
    return r;
}

Ref IfcWriter::CartesianPoint(const Vec3& p) { return Entity("IFCCARTESIANPOINT", {Value::List(Coordinates(p))}); }

Ref IfcWriter::CartesianPoint2D(const Point2& p) {
    return Entity("IFCCARTESIANPOINT", {Value::Reals({p[0], p[1]})});
}

Ref IfcWriter::Direction(const Vec3& d) { return Entity("IFCDIRECTION", {Value::List(Coordinates(d))}); }

Ref IfcWriter::Direction2D(const Point2& d) { return Entity("IFCDIRECTION", {Value::Reals({d[0], d[1]})}); }

Ref IfcWriter::Axis2Placement3D(const Vec3& origin, std::optional<Vec3> axis, std::optional<Vec3> xDirection) {
    const Ref location = CartesianPoint(origin);
    std::optional<Ref> a, x;
    if (axis) a = Direction(*axis);
    if (xDirection) x = Direction(*xDirection);
    return Entity("IFCAXIS2PLACEMENT3D", {Value::Of(location), Value::Of(a), Value::Of(x)});
}

Ref IfcWriter::Axis2Placement2D(const Point2& origin, std::optional<Point2> xDirection) {
    const Ref location = CartesianPoint2D(origin);
    std::optional<Ref> x;
    if (xDirection) x = Direction2D(*xDirection);
    return Entity("IFCAXIS2PLACEMENT2D", {Value::Of(location), Value::Of(x)});
}

Ref IfcWriter::LocalPlacement(std::optional<Ref> relativeTo, Ref placement) {
    return Entity("IFCLOCALPLACEMENT", {Value::Of(relativeTo), Value::Of(placement)});
}

// Point lists and face sets are the bulk of a file: written straight into the line, without a Value per number.
Ref IfcWriter::CartesianPointList3D(const std::vector<Vec3>& points) {
    const Ref r{next_++};
    line_.clear();
    line_ += '#' + std::to_string(r.id) + "=IFCCARTESIANPOINTLIST3D((";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) line_ += ',';
        line_ += '(';
        AppendReal(line_, points[i].x());
        line_ += ',';
        AppendReal(line_, points[i].y());
        line_ += ',';
        AppendReal(line_, points[i].z());
        line_ += ')';
    }
    line_ += "));\n";
    out_ << line_;
    return r;
}

Ref IfcWriter::IndexedPolyCurve(Ref points) {
    return Entity("IFCINDEXEDPOLYCURVE", {Value::Of(points), Value::Null(), Value::Bool(false)});
}

Ref IfcWriter::Polyline2D(const std::vector<Point2>& points) {
    std::vector<Ref> refs;
    refs.reserve(points.size());
    for (const Point2& p : points) refs.push_back(CartesianPoint2D(p));
    return Entity("IFCPOLYLINE", {Value::Refs(refs)});
}

Ref IfcWriter::Circle(Ref position2D, double radius) {
    return Entity("IFCCIRCLE", {Value::Of(position2D), Value::Real(radius)});
}

Ref IfcWriter::CircleHollowProfileDef(std::string_view name, Ref position, double radius, double wall) {
    return Entity("IFCCIRCLEHOLLOWPROFILEDEF", {Value::Enum("AREA"), Label(name), Value::Of(position),
                                                Value::Real(radius), Value::Real(wall)});
}

Ref IfcWriter::RectangleProfileDef(std::string_view name, Ref position, double x, double y) {
    return Entity("IFCRECTANGLEPROFILEDEF",
                  {Value::Enum("AREA"), Label(name), Value::Of(position), Value::Real(x), Value::Real(y)});
}

Ref IfcWriter::RectangleHollowProfileDef(std::string_view name, Ref position, double x, double y, double wall) {
    return Entity("IFCRECTANGLEHOLLOWPROFILEDEF", {Value::Enum("AREA"), Label(name), Value::Of(position),
                                                   Value::Real(x), Value::Real(y), Value::Real(wall), Value::Null(),
                                                   Value::Null()});
}

Ref IfcWriter::IShapeProfileDef(std::string_view name, Ref position, double width, double depth, double web,
                                double flange) {
    return Entity("IFCISHAPEPROFILEDEF", {Value::Enum("AREA"), Label(name), Value::Of(position), Value::Real(width),
                                          Value::Real(depth), Value::Real(web), Value::Real(flange), Value::Null(),
                                          Value::Null(), Value::Null()});
}

Ref IfcWriter::LShapeProfileDef(std::string_view name, Ref position, double depth, double width, double thickness) {
    return Entity("IFCLSHAPEPROFILEDEF", {Value::Enum("AREA"), Label(name), Value::Of(position), Value::Real(depth),
                                          Value::Real(width), Value::Real(thickness), Value::Null(), Value::Null(),
                                          Value::Null()});
}

Ref IfcWriter::ArbitraryProfileDefWithVoids(std::string_view name, Ref outer, const std::vector<Ref>& inner) {
    return Entity("IFCARBITRARYPROFILEDEFWITHVOIDS",
                  {Value::Enum("AREA"), Label(name), Value::Of(outer), Value::Refs(inner)});
}

Ref IfcWriter::ArbitraryClosedProfileDef(std::string_view name, Ref outer) {
    return Entity("IFCARBITRARYCLOSEDPROFILEDEF", {Value::Enum("AREA"), Label(name), Value::Of(outer)});
}

Ref IfcWriter::ExtrudedAreaSolid(Ref profile, Ref position, Ref direction, double depth) {
    return Entity("IFCEXTRUDEDAREASOLID",
                  {Value::Of(profile), Value::Of(position), Value::Of(direction), Value::Real(depth)});
}

Ref IfcWriter::SweptDiskSolid(Ref directrix, double radius, std::optional<double> innerRadius) {
    return Entity("IFCSWEPTDISKSOLID", {Value::Of(directrix), Value::Real(radius),
                                        innerRadius ? Value::Real(*innerRadius) : Value::Null(), Value::Null(),
                                        Value::Null()});
}

Ref IfcWriter::TriangulatedFaceSet(Ref coordinates, const std::vector<std::array<int, 3>>& triangles) {
    const Ref r{next_++};
    line_.clear();
    line_ += '#' + std::to_string(r.id) + "=IFCTRIANGULATEDFACESET(#" + std::to_string(coordinates.id) + ",$,$,(";
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (i) line_ += ',';
        line_ += '(' + std::to_string(triangles[i][0]) + ',' + std::to_string(triangles[i][1]) + ',' +
                 std::to_string(triangles[i][2]) + ')';
    }
    line_ += "),$);\n";
    out_ << line_;
    return r;
}

Ref IfcWriter::GeometricRepresentationContext(int dimension, double precision, Ref worldSystem) {
    return Entity("IFCGEOMETRICREPRESENTATIONCONTEXT", {Value::Null(), Value::Text("Model"), Value::Integer(dimension),
                                                        Value::Real(precision), Value::Of(worldSystem), Value::Null()});
}

Ref IfcWriter::GeometricRepresentationSubContext(std::string_view identifier, Ref parent) {
    return Entity("IFCGEOMETRICREPRESENTATIONSUBCONTEXT",
                  {Value::Text(identifier), Value::Text("Model"), Value::Derived(), Value::Derived(), Value::Derived(),
                   Value::Derived(), Value::Of(parent), Value::Null(), Value::Enum("MODEL_VIEW"), Value::Null()});
}

Ref IfcWriter::ShapeRepresentation(Ref context, std::string_view identifier, std::string_view type,
                                   const std::vector<Ref>& items) {
    return Entity("IFCSHAPEREPRESENTATION",
                  {Value::Of(context), Value::Text(identifier), Value::Text(type), Value::Refs(items)});
}

Ref IfcWriter::ProductDefinitionShape(const std::vector<Ref>& representations) {
    return Entity("IFCPRODUCTDEFINITIONSHAPE", {Value::Null(), Value::Null(), Value::Refs(representations)});
}

Ref IfcWriter::RepresentationMap(Ref mappingOrigin, Ref representation) {
    return Entity("IFCREPRESENTATIONMAP", {Value::Of(mappingOrigin), Value::Of(representation)});
}

Ref IfcWriter::MappedItem(Ref source, Ref target) {
    return Entity("IFCMAPPEDITEM", {Value::Of(source), Value::Of(target)});
}

Ref IfcWriter::CartesianTransformationOperator3D(const Vec3& axis1, const Vec3& axis2, const Vec3& origin,
                                                 const Vec3& axis3) {
    const Ref a1 = Direction(axis1), a2 = Direction(axis2), a3 = Direction(axis3);
    const Ref o = CartesianPoint(origin);
    return Entity("IFCCARTESIANTRANSFORMATIONOPERATOR3D",
                  {Value::Of(a1), Value::Of(a2), Value::Of(o), Value::Real(1.0), Value::Of(a3)});
}

Ref IfcWriter::SIUnit(std::string_view unitType, std::optional<std::string_view> prefix, std::string_view name) {
    // The dimensions are derived from the unit's name: the first attribute is always *.
    return Entity("IFCSIUNIT", {Value::Derived(), Value::Enum(unitType), prefix ? Value::Enum(*prefix) : Value::Null(),
                                Value::Enum(name)});
}

Ref IfcWriter::DimensionalExponents(const std::array<int, 7>& e) {
    std::vector<Value> args;
    for (int v : e) args.push_back(Value::Integer(v));
    return Entity("IFCDIMENSIONALEXPONENTS", args);
}

Ref IfcWriter::MeasureWithUnit(const Value& value, Ref unit) {
    return Entity("IFCMEASUREWITHUNIT", {value, Value::Of(unit)});
}

Ref IfcWriter::ConversionBasedUnit(Ref dimensions, std::string_view unitType, std::string_view name, Ref factor) {
    return Entity("IFCCONVERSIONBASEDUNIT",
                  {Value::Of(dimensions), Value::Enum(unitType), Value::Text(name), Value::Of(factor)});
}

Ref IfcWriter::UnitAssignment(const std::vector<Ref>& units) { return Entity("IFCUNITASSIGNMENT", {Value::Refs(units)}); }

Ref IfcWriter::Project(std::string_view globalId, std::string_view name, Ref context, Ref units) {
    return Entity("IFCPROJECT", {Value::Text(globalId), Value::Null(), Label(name), Value::Null(), Value::Null(),
                                 Value::Null(), Value::Null(), Value::Refs({context}), Value::Of(units)});
}

Ref IfcWriter::Site(std::string_view globalId, std::string_view name, Ref placement) {
    return Entity("IFCSITE", {Value::Text(globalId), Value::Null(), Label(name), Value::Null(), Value::Null(),
                              Value::Of(placement), Value::Null(), Value::Null(), Value::Enum("ELEMENT"), Value::Null(),
                              Value::Null(), Value::Null(), Value::Null(), Value::Null()});
}

Ref IfcWriter::Building(std::string_view globalId, std::string_view name, Ref placement) {
    return Entity("IFCBUILDING", {Value::Text(globalId), Value::Null(), Label(name), Value::Null(), Value::Null(),
                                  Value::Of(placement), Value::Null(), Value::Null(), Value::Enum("ELEMENT"),
                                  Value::Null(), Value::Null(), Value::Null()});
}

Ref IfcWriter::BuildingStorey(std::string_view globalId, std::string_view name, Ref placement, double elevation) {
    return Entity("IFCBUILDINGSTOREY", {Value::Text(globalId), Value::Null(), Label(name), Value::Null(), Value::Null(),
                                        Value::Of(placement), Value::Null(), Value::Null(), Value::Enum("ELEMENT"),
                                        Value::Real(elevation)});
}

Ref IfcWriter::Element(std::string_view type, const ProductHead& h, const std::vector<Value>& tail) {
    std::vector<Value> args{Value::Text(h.globalId), Value::Null(),         Label(h.name),
                            Label(h.description),    Label(h.objectType),   Value::Of(h.placement),
                            Value::Of(h.shape),      Label(h.tag)};
    args.insert(args.end(), tail.begin(), tail.end());
    return Entity(type, args);
}

Ref IfcWriter::Stair(const ProductHead& h, std::string_view t) { return Element("IFCSTAIR", h, {Value::Enum(t)}); }

Ref IfcWriter::StairFlight(const ProductHead& h, std::string_view t) {
    // The flight's own riser and tread attributes are deprecated in IFC4; the property sets carry them.
    return Element("IFCSTAIRFLIGHT", h, {Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Enum(t)});
}

Ref IfcWriter::Railing(const ProductHead& h, std::string_view t) { return Element("IFCRAILING", h, {Value::Enum(t)}); }
Ref IfcWriter::Member(const ProductHead& h, std::string_view t) { return Element("IFCMEMBER", h, {Value::Enum(t)}); }
Ref IfcWriter::Column(const ProductHead& h, std::string_view t) { return Element("IFCCOLUMN", h, {Value::Enum(t)}); }
Ref IfcWriter::Plate(const ProductHead& h, std::string_view t) { return Element("IFCPLATE", h, {Value::Enum(t)}); }

Ref IfcWriter::ElementAssembly(const ProductHead& h, std::string_view place, std::string_view t) {
    return Element("IFCELEMENTASSEMBLY", h, {Value::Enum(place), Value::Enum(t)});
}

Ref IfcWriter::BuildingElementPart(const ProductHead& h, std::string_view t) {
    return Element("IFCBUILDINGELEMENTPART", h, {Value::Enum(t)});
}

Ref IfcWriter::MechanicalFastener(const ProductHead& h, std::optional<double> diameter, std::optional<double> length,
                                  std::string_view t) {
    return Element("IFCMECHANICALFASTENER", h,
                   {diameter ? Value::Real(*diameter) : Value::Null(), length ? Value::Real(*length) : Value::Null(),
                    Value::Enum(t)});
}

Ref IfcWriter::Fastener(const ProductHead& h, std::string_view t) { return Element("IFCFASTENER", h, {Value::Enum(t)}); }

Ref IfcWriter::RelAggregates(std::string_view globalId, Ref whole, const std::vector<Ref>& parts) {
    return Entity("IFCRELAGGREGATES", {Value::Text(globalId), Value::Null(), Value::Null(), Value::Null(),
                                       Value::Of(whole), Value::Refs(parts)});
}

Ref IfcWriter::RelContainedInSpatialStructure(std::string_view globalId, const std::vector<Ref>& elements,
                                              Ref structure) {
    return Entity("IFCRELCONTAINEDINSPATIALSTRUCTURE", {Value::Text(globalId), Value::Null(), Value::Null(),
                                                        Value::Null(), Value::Refs(elements), Value::Of(structure)});
}

Ref IfcWriter::RelConnectsWithRealizingElements(std::string_view globalId, std::string_view name, Ref relating,
                                                Ref related, const std::vector<Ref>& realizing,
                                                std::string_view connectionType) {
    return Entity("IFCRELCONNECTSWITHREALIZINGELEMENTS",
                  {Value::Text(globalId), Value::Null(), Label(name), Value::Null(), Value::Null(), Value::Of(relating),
                   Value::Of(related), Value::Refs(realizing), Label(connectionType)});
}

Ref IfcWriter::RelAssociatesMaterial(std::string_view globalId, const std::vector<Ref>& objects, Ref material) {
    return Entity("IFCRELASSOCIATESMATERIAL", {Value::Text(globalId), Value::Null(), Value::Null(), Value::Null(),
                                               Value::Refs(objects), Value::Of(material)});
}

Ref IfcWriter::RelDefinesByProperties(std::string_view globalId, const std::vector<Ref>& objects, Ref definition) {
    return Entity("IFCRELDEFINESBYPROPERTIES", {Value::Text(globalId), Value::Null(), Value::Null(), Value::Null(),
                                                Value::Refs(objects), Value::Of(definition)});
}

Ref IfcWriter::Material(std::string_view name) {
    return Entity("IFCMATERIAL", {Value::Text(name), Value::Null(), Value::Null()});
}

Ref IfcWriter::PropertySingleValue(std::string_view name, const Value& nominal) {
    return Entity("IFCPROPERTYSINGLEVALUE", {Value::Text(name), Value::Null(), nominal, Value::Null()});
}

Ref IfcWriter::PropertySet(std::string_view globalId, std::string_view name, const std::vector<Ref>& properties) {
    return Entity("IFCPROPERTYSET",
                  {Value::Text(globalId), Value::Null(), Value::Text(name), Value::Null(), Value::Refs(properties)});
}

Ref IfcWriter::QuantityLength(std::string_view name, double v) {
    return Entity("IFCQUANTITYLENGTH", {Value::Text(name), Value::Null(), Value::Null(), Value::Real(v), Value::Null()});
}

Ref IfcWriter::QuantityArea(std::string_view name, double v) {
    return Entity("IFCQUANTITYAREA", {Value::Text(name), Value::Null(), Value::Null(), Value::Real(v), Value::Null()});
}

Ref IfcWriter::QuantityVolume(std::string_view name, double v) {
    return Entity("IFCQUANTITYVOLUME", {Value::Text(name), Value::Null(), Value::Null(), Value::Real(v), Value::Null()});
}

Ref IfcWriter::QuantityWeight(std::string_view name, double v) {
    return Entity("IFCQUANTITYWEIGHT", {Value::Text(name), Value::Null(), Value::Null(), Value::Real(v), Value::Null()});
}

Ref IfcWriter::ElementQuantity(std::string_view globalId, std::string_view name, const std::vector<Ref>& quantities) {
    return Entity("IFCELEMENTQUANTITY", {Value::Text(globalId), Value::Null(), Value::Text(name), Value::Null(),
                                         Value::Null(), Value::Refs(quantities)});
}

} // namespace wb::geometry::ifc
