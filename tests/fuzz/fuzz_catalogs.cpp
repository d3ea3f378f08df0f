// Fuzzes the catalogue, step database and rule file readers with one file's bytes: each reads what it knows.
#include "workbench/catalogs/CatalogReaders.h"
#include "workbench/checks/RuleSet.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// In $TMPDIR, which scripts/fuzz.sh points at a scratch folder of its own (libFuzzer ends without exit handlers).
const std::filesystem::path& CatalogPath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("helko-fuzz-catalog-" + std::to_string(::getpid()) + ".json");
    return path;
}

// A malformed file is refused with its name and the fault, by the error its reader names.
template <class Error, class Read>
void Expect(Read read) {
    try {
        read();
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace catalog = wb::catalog;
    const auto& file = CatalogPath();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    using wb::CatalogError;
    Expect<CatalogError>([&] { catalog::ReadProfiles(file); });
    Expect<CatalogError>([&] { catalog::ReadMaterials(file); });
    Expect<CatalogError>([&] { catalog::ReadWeldTypes(file); });
    Expect<CatalogError>([&] { catalog::ReadFamilies(file); });
    Expect<CatalogError>([&] {
        std::vector<double> metric, imperial;
        catalog::ReadPlateThicknesses(file, metric, imperial);
    });
    Expect<CatalogError>([&] { catalog::ReadBolts(file); });
    Expect<CatalogError>([&] { catalog::CheckStepAngles(catalog::ReadStepDatabase(file), file); });
    Expect<wb::checks::RuleFileError>([&] { wb::checks::LoadRuleFile(file); });
    return 0;
}
