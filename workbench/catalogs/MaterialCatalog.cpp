// Reader of the materials: name, grade, density and whether profiles and plates may use it.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

std::vector<Material> ReadMaterials(const std::filesystem::path& path) {
    const CatalogFile file(path);
    std::vector<Material> out;
    UniqueNames names;
    std::size_t i = 0;
    for (const auto& item : file.Array("materials")) {
        const Entry e(file, item, "entry " + std::to_string(++i));
        Material m;
        m.name = e.Text("name");
        names.Add(e, m.name);
        m.grade = e.Text("grade");
        m.density = e.Positive("density");
        m.forProfiles = e.Flag("profiles");
        m.forPlates = e.Flag("plates");
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace wb::catalog
