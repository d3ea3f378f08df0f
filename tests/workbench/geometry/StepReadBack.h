// Reading a STEP file back through the kernel's own reader, each product under its name, placed.
#pragma once

#include <TopoDS_Shape.hxx>

#include <map>
#include <string>
#include <vector>

namespace geometry_fixture {

// Every named leaf product instance of the file, in model position; a name seen twice keeps both shapes.
std::map<std::string, std::vector<TopoDS_Shape>> ReadStepByName(const std::string& stepText);

// The volume a triangulation encloses, meshed the way a viewer does: coarse deflection relative to each edge.
double CoarseMeshVolume(const TopoDS_Shape& shape);

// Faces of the shape that came out without any triangle under that same meshing.
int UnmeshedFaces(const TopoDS_Shape& shape);

} // namespace geometry_fixture
