// Profile sections from their catalogue dimensions, placed in a member's y-z plane.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"

#include <gp_Ax3.hxx>
#include <TopoDS_Face.hxx>

#include <string>
#include <vector>

namespace wb::geometry {

// A section in document units. Its extent runs yMin..yMax across the member (y) and zMin..zMax along z.
struct SectionSpec {
    std::string name;
    SectionShape shape = SectionShape::CircularHollow;
    std::vector<double> dims;
    double width = 0, depth = 0;  // extent along y and along z
    double yMin = 0, zMin = 0;
};

// The profile's section from the catalogue, placed by its section box; throws RecordError when the profile is
// unknown or its dimensions cannot make a section.
SectionSpec ResolveSection(const Catalogs& catalogs, const ModelRecords& records, const std::string& profile);

double SectionArea(const SectionSpec& s);

// The filled outline grown by `by` on every side (fit clearances); only for MakeSectionFace(..., filled = true).
SectionSpec GrownOutline(const SectionSpec& s, double by);

// The section face in the plane whose main direction is the member's x and whose x direction is the member's y.
// `filled` gives the outline without the hollow (the envelope other parts are fitted against); `halvedCircles`
// makes round outlines of two half circles.
TopoDS_Face MakeSectionFace(const SectionSpec& s, const gp_Ax3& plane, bool filled = false, bool halvedCircles = false);

} // namespace wb::geometry
