// Reader of the element families and the category each belongs to.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

std::vector<Family> ReadFamilies(const std::filesystem::path& path) {
    const CatalogFile file(path);
    std::vector<Family> out;
    std::set<std::pair<std::string, std::string>> seen;
    std::size_t i = 0;
    for (const auto& item : file.Array("families")) {
        const Entry e(file, item, "entry " + std::to_string(++i));
        Family f;
        f.name = e.Text("name");
        f.category = e.Text("category");
        if (f.name.empty()) e.Fail("empty name");
        if (f.category.empty()) e.Fail("empty category");
        // one name may serve several categories, but only once in each
        if (!seen.emplace(f.category, f.name).second) e.Fail("duplicate name in category \"" + f.category + "\"");
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace wb::catalog
