// A small glTF binary reader of our own, so exports are checked without the library that wrote them.
#pragma once

#include <map>
#include <string>

namespace geometry_fixture {

struct GlbNodeMesh {
    double area = 0;  // sum of triangle areas in the file's units (metres squared), node transforms applied
    int triangles = 0;
    int meshIndex = -1;
};

// Triangle area per named node (nodes without a mesh of their own sum their children). Throws std::runtime_error
// on a malformed file.
std::map<std::string, GlbNodeMesh> ReadGlbNodeMeshes(const std::string& glb);

} // namespace geometry_fixture
