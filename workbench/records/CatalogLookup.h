// Catalogue look-ups in document units: profiles, materials, step objects and bolt sizes.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"

#include <optional>
#include <string>

namespace wb::geometry {

// Millimetres per unit of a catalogue entry.
inline double MillimetresPer(UnitSystem u) { return u == UnitSystem::Imperial ? 25.4 : 1.0; }

const Profile* LookupProfile(const Catalogs& catalogs, const std::string& name);
const Material* LookupMaterial(const Catalogs& catalogs, const std::string& name);
// Density in kg/m³ of a material; structural steel when the name is empty or unknown.
double DensityOf(const Catalogs& catalogs, const std::string& material);

// The step object as the model uses it: every length converted to document units, the step angle in degrees.
struct StepGeometry {
    double radius = 0;
    double angle = 0;
    StepShape shape;
};
// Finds the database by the name the model server was given (or by its file) and the object in it; throws
// RecordError naming what is missing.
StepGeometry LookupStep(const Catalogs& catalogs, const std::string& database, const std::string& name,
                        double mmPerDocUnit);

// Bolt dimensions in document units; sizes missing from the catalogue get the usual proportions of the diameter.
struct BoltGeometry {
    std::string name;
    double diameter = 0, headAcrossFlats = 0, headHeight = 0, nutHeight = 0;
};
BoltGeometry LookupBolt(const Catalogs& catalogs, double diameter, double mmPerDocUnit);
// The shortest catalogue length that holds the grip, the nut and two thread turns; in document units.
double BoltLength(const Catalogs& catalogs, const BoltGeometry& bolt, double grip, double mmPerDocUnit);

} // namespace wb::geometry
