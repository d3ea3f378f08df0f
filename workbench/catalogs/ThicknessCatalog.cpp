// Reader of the standard plate thicknesses, one list for metric and one for imperial drawings.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

void ReadPlateThicknesses(const std::filesystem::path& path, std::vector<double>& metric,
                          std::vector<double>& imperial) {
    const CatalogFile file(path);
    metric = NumberList(file, "metric");
    imperial = NumberList(file, "imperial");
}

} // namespace wb::catalog
