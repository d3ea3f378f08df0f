// The shipped catalogs as read from data/: profiles, materials, weld types, families, plate thicknesses, bolts, step databases.
#pragma once

#include "component/host/Geometry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wb {

enum class UnitSystem { Metric, Imperial };

// Section shapes the geometry can build; dimensions in the catalogue's length unit (mm or in).
enum class SectionShape { CircularHollow, Flat, Angle, ISection, RectangularHollow };

struct Profile {
    std::string name;          // e.g. "CHS 88.9x4.0", "HEA 200", "PIPE 3 STD"
    std::int32_t kind = 0;     // kind code the dialogs filter on; 36 = circular hollow sections
    SectionShape shape = SectionShape::CircularHollow;
    UnitSystem units = UnitSystem::Metric;
    // CHS: d, t. Flat: b, t. Angle: h, b, t. I: h, b, tw, tf, r. RHS: h, b, t.
    std::vector<double> dims;
    double massPerMetre = 0;   // kg/m
    // Section box: two extreme points of the section in its own plane (x along the member is 0);
    // index 1 runs across the section's width, index 2 along its depth.
    host::Point boxMin{}, boxMax{};
};

struct Material {
    std::string name;          // e.g. "S235JR", "1.4301"
    std::string grade;         // "structural", "stainless"
    double density = 7850;     // kg/m³
    bool forProfiles = true;   // FillMaterials kind 1
    bool forPlates = true;     // FillMaterials kind 2
};

struct WeldType {
    std::int32_t code = 0;     // the code a weld-type list entry carries
    std::string name;          // e.g. "Fillet weld"
};

struct Family {
    std::string name;
    std::string category;      // "Profile" or "Additional Elements"
};

struct BoltSize {
    std::string name;          // "M16", "5/8\""
    UnitSystem units = UnitSystem::Metric;
    double diameter = 0;       // in the size's own unit
    double holeDiameter = 0;   // normal clearance hole, same unit
    double headAcrossFlats = 0;
    double headHeight = 0;
    double nutHeight = 0;
};

struct BoltCatalog {
    std::vector<BoltSize> sizes;
    std::vector<std::string> metricGrades;    // "4.6", "8.8", "10.9"
    std::vector<std::string> imperialGrades;  // "A307", "A325", "A490"
    std::vector<double> metricLengths, imperialLengths;
};

// The shape the workbench needs to build a step's solid, in the step's own unit.
struct StepShape {
    double plateThickness = 0;
    double sleeveRadius = 0;   // outer radius of the sleeve around the central tube
    double sleeveLength = 0;
    double nosing = 0;         // overhang of the tread beyond its start edge
    double edgeDepth = 0;      // down-turned flange at the outer end, from the tread's top; 0: none
    double edgeLength = 0;     // its straight length along the outer end, centred on the step
};

struct StepObject {
    std::string name;
    double radius = 0;         // in the object's own unit
    std::int32_t units = 1;    // 1 = millimetres, 0 = inches
    std::vector<std::pair<std::string, std::string>> params;  // name, value as written ("a" = step angle)
    StepShape shape;
};

struct StepDatabase {
    std::string file;          // the database file name, as GetUserObjectDatabases lists it
    std::string name;          // the name ModelServer.CreateUserObject takes
    std::string category;      // "Helko"
    std::string description;   // also its caption
    std::vector<StepObject> objects;
    std::filesystem::path source;  // the data file it was read from
};

class CatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalogs {
public:
    // Reads every catalog under the data folder; a malformed file throws CatalogError naming the file and the fault.
    static std::shared_ptr<const Catalogs> Load(const std::filesystem::path& dataDir);
    // The data folder: $HELKO_DATA_DIR, else the data/ folder next to the program's install, else the source tree's.
    static std::filesystem::path DefaultDataDir();

    std::filesystem::path dataDir;  // where they were read from, to name a file a look-up misses in
    std::vector<Profile> profiles;
    std::vector<Material> materials;
    std::vector<WeldType> weldTypes;
    std::vector<Family> families;
    std::vector<double> metricPlateThicknesses, imperialPlateThicknesses;
    BoltCatalog bolts;
    std::vector<StepDatabase> stepDatabases;

    const Profile* FindProfile(const std::string& name) const;
    const Material* FindMaterial(const std::string& name) const;
    const StepDatabase* FindStepDatabaseByFile(const std::string& file) const;
    const StepDatabase* FindStepDatabaseByName(const std::string& name) const;
    // The size of that diameter in that unit system (within 1e-6), e.g. for its clearance hole.
    const BoltSize* FindBoltSize(double diameter, UnitSystem units) const;
};

} // namespace wb
