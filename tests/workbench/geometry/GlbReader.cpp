// Parses the GLB container, its JSON and the binary buffer: accessors, buffer views, node matrices and triangles.
#include "GlbReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace geometry_fixture {

namespace {

using json = nlohmann::json;
using Mat4 = std::array<double, 16>;  // column-major, as glTF stores it
using V3 = std::array<double, 3>;

std::uint32_t U32(const std::string& s, std::size_t at) {
    if (at + 4 > s.size()) throw std::runtime_error("glb: truncated");
    std::uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

Mat4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += a[k * 4 + r] * b[c * 4 + k];
            m[c * 4 + r] = v;
        }
    return m;
}

Mat4 LocalMatrix(const json& node) {
    if (node.contains("matrix")) {
        Mat4 m{};
        for (int i = 0; i < 16; ++i) m[i] = node["matrix"][i].get<double>();
        return m;
    }
    Mat4 t = Identity(), r = Identity(), s = Identity();
    if (node.contains("translation"))
        for (int i = 0; i < 3; ++i) t[12 + i] = node["translation"][i].get<double>();
    if (node.contains("rotation")) {
        const double x = node["rotation"][0], y = node["rotation"][1], z = node["rotation"][2], w = node["rotation"][3];
        r = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
             2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
             2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
             0,                       0,                       0,                       1};
    }
    if (node.contains("scale"))
        for (int i = 0; i < 3; ++i) s[i * 5] = node["scale"][i].get<double>();
    return Multiply(t, Multiply(r, s));
}

V3 Apply(const Mat4& m, const V3& p) {
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

class Reader {
public:
    Reader(json gltf, std::string bin) : gltf_(std::move(gltf)), bin_(std::move(bin)) {}

    // The bytes of an accessor's elements, with their stride.
    struct View {
        const char* data;
        std::size_t count, stride;
        int componentType;
    };

    View Accessor(int index) const {
        const json& a = gltf_.at("accessors").at(index);
        const json& bv = gltf_.at("bufferViews").at(a.at("bufferView").get<int>());
        const std::size_t offset = bv.value("byteOffset", 0) + a.value("byteOffset", 0);
        const int type = a.at("componentType");
        const std::size_t components = a.at("type") == "VEC3" ? 3 : 1;
        const std::size_t size = (type == 5126 || type == 5125) ? 4 : type == 5123 ? 2 : 1;
        const std::size_t stride = bv.value("byteStride", components * size);
        const std::size_t count = a.at("count");
        if (count > 0 && offset + (count - 1) * stride + components * size > bin_.size())
            throw std::runtime_error("glb: accessor beyond the buffer");
        return {bin_.data() + offset, count, stride, type};
    }

    static std::uint32_t Index(const View& v, std::size_t i) {
        const char* p = v.data + i * v.stride;
        switch (v.componentType) {
        case 5125: { std::uint32_t x; std::memcpy(&x, p, 4); return x; }
        case 5123: { std::uint16_t x; std::memcpy(&x, p, 2); return x; }
        case 5121: return static_cast<unsigned char>(*p);
        default: throw std::runtime_error("glb: index type");
        }
    }

    static V3 Position(const View& v, std::size_t i) {
        float f[3];
        std::memcpy(f, v.data + i * v.stride, 12);
        return {f[0], f[1], f[2]};
    }

    GlbNodeMesh MeshArea(int meshIndex, const Mat4& m) const {
        GlbNodeMesh out;
        out.meshIndex = meshIndex;
        for (const json& prim : gltf_.at("meshes").at(meshIndex).at("primitives")) {
            if (prim.value("mode", 4) != 4) continue;
            const View pos = Accessor(prim.at("attributes").at("POSITION"));
            std::vector<V3> pts(pos.count);
            for (std::size_t i = 0; i < pos.count; ++i) pts[i] = Apply(m, Position(pos, i));
            const auto corner = [&](std::size_t i) -> const V3& {
                if (i >= pts.size()) throw std::runtime_error("glb: index beyond the positions");
                return pts[i];
            };
            const auto add = [&](std::size_t a, std::size_t b, std::size_t c) {
                const V3 &p = corner(a), &q = corner(b), &r = corner(c);
                const V3 u{q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
                const V3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                out.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
                ++out.triangles;
            };
            if (prim.contains("indices")) {
                const View idx = Accessor(prim.at("indices"));
                for (std::size_t i = 0; i + 2 < idx.count; i += 3) add(Index(idx, i), Index(idx, i + 1), Index(idx, i + 2));
            } else {
                for (std::size_t i = 0; i + 2 < pts.size(); i += 3) add(i, i + 1, i + 2);
            }
        }
        return out;
    }

    // Area of the node and everything below it.
    GlbNodeMesh Visit(int index, const Mat4& parent, std::map<std::string, GlbNodeMesh>& named) const {
        const json& node = gltf_.at("nodes").at(index);
        const Mat4 m = Multiply(parent, LocalMatrix(node));
        GlbNodeMesh total;
        if (node.contains("mesh")) total = MeshArea(node["mesh"], m);
        if (node.contains("children"))
            for (const json& c : node["children"]) {
                const GlbNodeMesh child = Visit(c, m, named);
                total.area += child.area;
                total.triangles += child.triangles;
                if (total.meshIndex < 0) total.meshIndex = child.meshIndex;
            }
        if (node.contains("name")) {
            GlbNodeMesh& slot = named[node["name"].get<std::string>()];
            slot.area += total.area;
            slot.triangles += total.triangles;
            slot.meshIndex = total.meshIndex;
        }
        return total;
    }

    const json& Gltf() const { return gltf_; }

private:
    json gltf_;
    std::string bin_;
};

} // namespace

std::map<std::string, GlbNodeMesh> ReadGlbNodeMeshes(const std::string& glb) {
    if (glb.size() < 20 || glb.compare(0, 4, "glTF") != 0) throw std::runtime_error("glb: not a glTF binary");
    if (U32(glb, 4) != 2 || U32(glb, 8) != glb.size()) throw std::runtime_error("glb: bad header");
    std::size_t at = 12;
    json gltf;
    std::string bin;
    while (at + 8 <= glb.size()) {
        const std::uint32_t length = U32(glb, at), type = U32(glb, at + 4);
        if (at + 8 + length > glb.size()) throw std::runtime_error("glb: chunk beyond the file");
        if (type == 0x4E4F534A) gltf = json::parse(glb.substr(at + 8, length));
        else if (type == 0x004E4942) bin = glb.substr(at + 8, length);
        at += 8 + length;
    }
    if (gltf.is_null()) throw std::runtime_error("glb: no JSON chunk");
    const Reader reader(std::move(gltf), std::move(bin));
    std::map<std::string, GlbNodeMesh> named;
    const json& g = reader.Gltf();
    const json& scene = g.at("scenes").at(g.value("scene", 0));
    for (const json& root : scene.at("nodes")) reader.Visit(root, Identity(), named);
    return named;
}

} // namespace geometry_fixture
