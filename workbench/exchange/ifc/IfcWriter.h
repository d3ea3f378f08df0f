// A typed writer of the IFC4 entities the export uses: one function per entity kind, each writing one instance.
#pragma once

#include "workbench/records/ModelRecords.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace wb::geometry::ifc {

// The instance name of a written entity (#n).
struct Ref {
    int id = 0;
};

// An attribute value in exchange-file form; the factories below are the only way to make one, so every value is
// escaped or formatted on its way in.
class Value {
public:
    static Value Null() { return Value("$"); }
    static Value Derived() { return Value("*"); }
    static Value Of(Ref r) { return Value("#" + std::to_string(r.id)); }
    static Value Of(std::optional<Ref> r) { return r ? Of(*r) : Null(); }
    static Value Text(std::string_view utf8);
    static Value Real(double v);
    static Value Integer(long long v);
    static Value Bool(bool v) { return Value(v ? ".T." : ".F."); }
    static Value Enum(std::string_view name);
    static Value List(const std::vector<Value>& items);
    static Value Refs(const std::vector<Ref>& refs);
    static Value Reals(const std::vector<double>& values);
    // A typed value inside a select, e.g. IFCLABEL('x').
    static Value Typed(std::string_view type, const Value& inner) { return Value(std::string(type) + "(" + inner.text_ + ")"); }

    const std::string& Str() const { return text_; }

private:
    explicit Value(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

using Point2 = std::array<double, 2>;

class IfcWriter {
public:
    // Writes the header; `name` and `timestamp` go into FILE_NAME.
    IfcWriter(std::ostream& out, std::string_view name, std::string_view timestamp);
    // Writes the end of the data section and the file.
    void Finish();

    // Any entity by its upper-case type name; the typed functions below all go through here.
    Ref Entity(std::string_view type, const std::vector<Value>& args);

    // Geometry resources.
    Ref CartesianPoint(const Vec3& p);
    Ref CartesianPoint2D(const Point2& p);
    Ref Direction(const Vec3& d);
    Ref Direction2D(const Point2& d);
    Ref Axis2Placement3D(const Vec3& origin, std::optional<Vec3> axis = {}, std::optional<Vec3> xDirection = {});
    Ref Axis2Placement2D(const Point2& origin, std::optional<Point2> xDirection = {});
    Ref LocalPlacement(std::optional<Ref> relativeTo, Ref placement);
    Ref CartesianPointList3D(const std::vector<Vec3>& points);
    Ref IndexedPolyCurve(Ref points);
    Ref Polyline2D(const std::vector<Point2>& points);
    Ref Circle(Ref position2D, double radius);

    // Profiles (ProfileType AREA), named by the catalogue's profile name.
    Ref CircleHollowProfileDef(std::string_view name, Ref position, double radius, double wall);
    Ref RectangleProfileDef(std::string_view name, Ref position, double x, double y);
    Ref RectangleHollowProfileDef(std::string_view name, Ref position, double x, double y, double wall);
    Ref IShapeProfileDef(std::string_view name, Ref position, double width, double depth, double web, double flange);
    Ref LShapeProfileDef(std::string_view name, Ref position, double depth, double width, double thickness);
    Ref ArbitraryProfileDefWithVoids(std::string_view name, Ref outer, const std::vector<Ref>& inner);
    Ref ArbitraryClosedProfileDef(std::string_view name, Ref outer);

    // Solids and tessellations.
    Ref ExtrudedAreaSolid(Ref profile, Ref position, Ref direction, double depth);
    Ref SweptDiskSolid(Ref directrix, double radius, std::optional<double> innerRadius);
    Ref TriangulatedFaceSet(Ref coordinates, const std::vector<std::array<int, 3>>& triangles);

    // Representations.
    Ref GeometricRepresentationContext(int dimension, double precision, Ref worldSystem);
    Ref GeometricRepresentationSubContext(std::string_view identifier, Ref parent);
    Ref ShapeRepresentation(Ref context, std::string_view identifier, std::string_view type, const std::vector<Ref>& items);
    Ref ProductDefinitionShape(const std::vector<Ref>& representations);
    // A representation written once and placed by each product that shows it.
    Ref RepresentationMap(Ref mappingOrigin, Ref representation);
    Ref MappedItem(Ref source, Ref target);
    Ref CartesianTransformationOperator3D(const Vec3& axis1, const Vec3& axis2, const Vec3& origin, const Vec3& axis3);

    // Units.
    Ref SIUnit(std::string_view unitType, std::optional<std::string_view> prefix, std::string_view name);
    Ref DimensionalExponents(const std::array<int, 7>& exponents);
    Ref MeasureWithUnit(const Value& value, Ref unit);
    Ref ConversionBasedUnit(Ref dimensions, std::string_view unitType, std::string_view name, Ref factor);
    Ref UnitAssignment(const std::vector<Ref>& units);

    // Spatial structure and products. `head` is GlobalId, Name, Description, ObjectType, placement, shape, Tag.
    struct ProductHead {
        std::string globalId, name, description, objectType, tag;
        std::optional<Ref> placement, shape;
    };
    Ref Project(std::string_view globalId, std::string_view name, Ref context, Ref units);
    Ref Site(std::string_view globalId, std::string_view name, Ref placement);
    Ref Building(std::string_view globalId, std::string_view name, Ref placement);
    Ref BuildingStorey(std::string_view globalId, std::string_view name, Ref placement, double elevation);
    Ref Stair(const ProductHead& head, std::string_view predefinedType);
    Ref StairFlight(const ProductHead& head, std::string_view predefinedType);
    Ref Railing(const ProductHead& head, std::string_view predefinedType);
    Ref Member(const ProductHead& head, std::string_view predefinedType);
    Ref Column(const ProductHead& head, std::string_view predefinedType);
    Ref Plate(const ProductHead& head, std::string_view predefinedType);
    Ref BuildingElementPart(const ProductHead& head, std::string_view predefinedType);
    Ref MechanicalFastener(const ProductHead& head, std::optional<double> diameter, std::optional<double> length,
                           std::string_view predefinedType);
    Ref Fastener(const ProductHead& head, std::string_view predefinedType);
    // `assemblyPlace` FACTORY or SITE.
    Ref ElementAssembly(const ProductHead& head, std::string_view assemblyPlace, std::string_view predefinedType);

    // Relationships.
    Ref RelAggregates(std::string_view globalId, Ref whole, const std::vector<Ref>& parts);
    Ref RelContainedInSpatialStructure(std::string_view globalId, const std::vector<Ref>& elements, Ref structure);
    Ref RelConnectsWithRealizingElements(std::string_view globalId, std::string_view name, Ref relating, Ref related,
                                         const std::vector<Ref>& realizing, std::string_view connectionType);
    Ref RelAssociatesMaterial(std::string_view globalId, const std::vector<Ref>& objects, Ref material);
    Ref RelDefinesByProperties(std::string_view globalId, const std::vector<Ref>& objects, Ref definition);

    // Materials, properties, quantities.
    Ref Material(std::string_view name);
    Ref PropertySingleValue(std::string_view name, const Value& nominal);
    Ref PropertySet(std::string_view globalId, std::string_view name, const std::vector<Ref>& properties);
    Ref QuantityLength(std::string_view name, double value);
    Ref QuantityArea(std::string_view name, double value);
    Ref QuantityVolume(std::string_view name, double value);
    Ref QuantityWeight(std::string_view name, double value);
    Ref ElementQuantity(std::string_view globalId, std::string_view name, const std::vector<Ref>& quantities);

private:
    Ref Element(std::string_view type, const ProductHead& head, const std::vector<Value>& tail);

    std::ostream& out_;
    int next_ = 1;
    std::string line_;  // reused buffer for one instance
};

} // namespace wb::geometry::ifc
