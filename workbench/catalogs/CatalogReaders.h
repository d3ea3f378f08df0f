// The readers of the single catalog files, one per catalog; Catalogs::Load puts them together.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace wb::catalog {

class Entry;

std::vector<Profile> ReadProfiles(const std::filesystem::path& file);
std::vector<Material> ReadMaterials(const std::filesystem::path& file);
std::vector<WeldType> ReadWeldTypes(const std::filesystem::path& file);
std::vector<Family> ReadFamilies(const std::filesystem::path& file);
void ReadPlateThicknesses(const std::filesystem::path& file, std::vector<double>& metric, std::vector<double>& imperial);
BoltCatalog ReadBolts(const std::filesystem::path& file);
StepDatabase ReadStepDatabase(const std::filesystem::path& file);
// A staircase step turns by its angle "a": a database of category "Helko" whose step has none that a
// staircase can use is refused here, before anything is generated from it.
void CheckStepAngles(const StepDatabase& database, const std::filesystem::path& file);

// Rejects a second entry under a name already seen in the same list.
class UniqueNames {
public:
    void Add(const Entry& entry, const std::string& name);

private:
    std::set<std::string> seen_;
};

} // namespace wb::catalog
