// Reader of the weld types and the codes their list entries carry.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

std::vector<WeldType> ReadWeldTypes(const std::filesystem::path& path) {
    const CatalogFile file(path);
    std::vector<WeldType> out;
    UniqueNames names;
    std::set<std::int32_t> codes;
    std::size_t i = 0;
    for (const auto& item : file.Array("weldTypes")) {
        const Entry e(file, item, "entry " + std::to_string(++i));
        WeldType w;
        w.name = e.Text("name");
        names.Add(e, w.name);
        w.code = e.Whole("code");
        // a weld type is stored by its code, so two types with one code could not be told apart
        if (!codes.insert(w.code).second) e.Fail("duplicate code " + std::to_string(w.code));
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace wb::catalog
