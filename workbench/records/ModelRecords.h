// Element records of a document (or of a dump of one), checked once into plain structs the solid builders and the
// exports read.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace wb::geometry {

using Vec3 = Eigen::Vector3d;

// A record that cannot make an element; the text says which argument is wrong.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MemberRecord {
    std::string profile;
    Vec3 start, orientation, axis;
    double length = 0;
    int code = 0;
    std::string material;
    int kind = 0;

    bool operator==(const MemberRecord&) const = default;
};

struct HelixRecord {
    Vec3 start;
    double sweep = 0;  // signed, radians, right-hand rule about the axis
    Vec3 axis, center;
    double rise = 0;
    std::string profile;
    int code = 0;
    std::string material;
    int kind = 0;

    bool operator==(const HelixRecord&) const = default;
};

// A hole pattern in plate axes: first hole, columns along +x by pitch2, rows along -y by pitch1.
struct HoleRecord {
    double diameter = 0, pitch1 = 0, pitch2 = 0;
    int rows = 0, columns = 0;
    Vec3 first, normal;

    bool operator==(const HoleRecord&) const = default;
};

// Plate axes: origin, x, z = normal, y = z × x. The body is centred on the origin along x (width) and y (height);
// across its thickness code 1 puts it behind the origin (-z), code 2 in front (+z), anything else centres it.
// OffsetPlate moves the body in the plate's own axes; holes and element-axis points stay relative to the origin.
struct PlateRecord {
    double width = 0, height = 0, thickness = 0;
    int code = 0;
    Vec3 origin, xDirection, normal;
    int code2 = 0;
    std::string material;
    int kind = 0;
    Vec3 offset = Vec3::Zero();
    std::vector<HoleRecord> holes;

    bool operator==(const PlateRecord&) const = default;
};

struct UserObjectRecord {
    std::string database, name;
    Vec3 insertion, normal, direction;
    int kind = 0;

    bool operator==(const UserObjectRecord&) const = default;
};

struct BoltsRecord {
    double diameter = 0;
    double hole = 0;  // clearance hole the bolt selection asks for; 0: the catalogue's for the diameter
    std::string grade;
    std::vector<int> parts;
    double distance = 0;
    int rows = 0, count = 0;
    Vec3 first, axis, rowDirection;
    int kind = 0;

    bool operator==(const BoltsRecord&) const = default;
};

struct WeldRecord {
    int first = 0, second = 0;
    int weldType = 0;
    double thickness = 0;
    int code = 0, kind = 0;

    bool operator==(const WeldRecord&) const = default;
};

struct LineWeldRecord {
    int first = 0, second = 0;
    std::vector<Vec3> line, faces, sides;
    int weldType = 0;
    double thickness = 0;
    Vec3 direction;
    int code = 0, kind = 0;

    bool operator==(const LineWeldRecord&) const = default;
};

// A member end fitted to another element: the end nearer to it is trimmed against it.
struct FitRecord {
    int to = 0;
    double gap = 0;  // clearance left between the trimmed end and the other element

    bool operator==(const FitRecord&) const = default;
};

using ElementData = std::variant<MemberRecord, HelixRecord, PlateRecord, UserObjectRecord, BoltsRecord, WeldRecord,
                                 LineWeldRecord>;

struct ElementRecord {
    int id = 0;
    int macro = 0;
    std::string op;
    std::string family;
    ElementData data;
    std::vector<FitRecord> fits;

    bool operator==(const ElementRecord&) const = default;
};

struct DumpProfile {
    int kind = 0;
    Vec3 boxMin = Vec3::Zero(), boxMax = Vec3::Zero();

    bool operator==(const DumpProfile&) const = default;
};

struct MacroRecord {
    int id = 0;
    Vec3 position = Vec3::Zero();
    std::map<int, double> numbers;      // stored parameter values that read as numbers, by parameter id
    std::map<int, std::string> texts;   // every stored parameter value as written, by parameter id

    bool operator==(const MacroRecord&) const = default;
};

// Takes one stored parameter value as written: kept as text, and as a number when it reads as one.
void AddStoredParam(MacroRecord& macro, int param, const std::string& text);

struct ModelRecords {
    UnitSystem units = UnitSystem::Metric;
    std::vector<ElementRecord> elements;  // creation order
    std::map<std::string, DumpProfile> profiles;
    std::vector<MacroRecord> macros;
    std::vector<int> skipped;             // elements whose records were malformed and left out, by id

    const ElementRecord* Find(int id) const;
    // Millimetres per document length unit.
    double MillimetresPerUnit() const { return units == UnitSystem::Imperial ? 25.4 : 1.0; }
    // The records of one macro object (0: the elements of none): its elements and its own record, with the
    // units and profiles of the whole.
    ModelRecords OfStaircase(int macro) const;

    bool operator==(const ModelRecords&) const = default;
};

// Reads stored elements one at a time, in creation order, into `records`: what the document and a dump both
// hold per element. A malformed element is reported on `messages` as "element ID skipped: why" and left out.
class ElementReader {
public:
    ElementReader(ModelRecords& records, std::ostream& messages) : records_(records), messages_(messages) {}

    // `macro` 0: the element belongs to no macro object; `changes` null or a list of {op, args}.
    void Read(int id, int macro, const std::string& op, const nlohmann::json& args, const nlohmann::json& changes);
    // Reports an element that could not even be handed to Read.
    void Skip(int id, const std::string& why);

private:
    ModelRecords& records_;
    std::ostream& messages_;
    // Holes and fits are recorded twice: as rows of their own and among their target's changes. Per (target,
    // operation), the changes not yet matched by a row, so that the row is not applied a second time.
    std::map<std::pair<int, std::string>, int> notedChanges_;
};

// Reads a dump (helko dump's output, or one written elsewhere); our own layers read the document itself
// (DocumentRecords.h). An element whose record is malformed is reported on messages by id and left out.
// Throws RecordError only when the dump itself has no element list.
ModelRecords ReadModelRecords(const nlohmann::json& dump, std::ostream& messages);

// Whether the element with this record is a straight or helical member.
bool IsMember(const ElementRecord& record);

} // namespace wb::geometry
