// Parts read back from the package's own STEP files with the kernel's reader (millimetres), measured independently
// of the writers: volume, extent, and the round holes through them.
#pragma once

#include <TopoDS_Shape.hxx>

#include <filesystem>
#include <vector>

namespace fabrication_test {

struct SolidHole {
    double x = 0, y = 0, z = 0;  // a point of its axis
    double dx = 0, dy = 0, dz = 0;
    double diameter = 0;
};

struct ReadPart {
    TopoDS_Shape shape;
    int solids = 0;
    double volume = 0;  // mm³
    double xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    std::vector<SolidHole> holes;  // full round cylinders whose wall faces the axis
};

ReadPart ReadPartStep(const std::filesystem::path& file);

} // namespace fabrication_test
