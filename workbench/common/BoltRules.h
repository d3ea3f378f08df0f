// Bolt catalogue look-ups shared by the bolt selector and its settings dialog.
#pragma once

#include "component/host/Variant.h"
#include "workbench/catalogs/Catalogs.h"

#include <string>
#include <vector>

namespace wb {

// A measurement that reads as a non-zero number is metric; 0, empty or text is imperial.
UnitSystem UnitsOfMeasurement(const host::Variant& measurement);

std::vector<const BoltSize*> BoltSizes(const BoltCatalog& bolts, UnitSystem units);
const std::vector<std::string>& BoltGrades(const BoltCatalog& bolts, UnitSystem units);
const std::vector<double>& BoltLengths(const BoltCatalog& bolts, UnitSystem units);
const BoltSize* FindBoltSize(const BoltCatalog& bolts, UnitSystem units, double diameter);

// Normal clearance hole: the catalogue's, else d + 2 (d <= 24) or d + 3 in mm, d + 1/16 in inches.
double ClearanceHole(const BoltCatalog* bolts, UnitSystem units, double diameter);

// M16 grade 4.6 in metric documents, 5/8" A307 in imperial ones.
double DefaultBoltDiameter(UnitSystem units);
std::string DefaultBoltGrade(const BoltCatalog* bolts, UnitSystem units);

// The grade as this unit system's bolts have it: the other system's default grade (the staircase's "4.6", the same
// in both systems) is this system's default (A307 for inch bolts, its counterpart); other grades stay as they are.
std::string GradeIn(const BoltCatalog* bolts, UnitSystem units, const std::string& grade);

} // namespace wb
