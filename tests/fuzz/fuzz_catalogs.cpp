// Fuzzes the catalogue readers and the step database reader with one file's bytes: each reads what it knows.
#include "workbench/catalogs/CatalogReaders.h"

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

template <class Read>
void Expect(Read read) {
    try {
        read();
    } catch (const wb::CatalogError&) {
        // a malformed catalogue is refused with the file and the fault named
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace catalog = wb::catalog;
    const auto& file = CatalogPath();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    Expect([&] { catalog::ReadProfiles(file); });
    Expect([&] { catalog::ReadMaterials(file); });
    Expect([&] { catalog::ReadWeldTypes(file); });
    Expect([&] { catalog::ReadFamilies(file); });
    Expect([&] {
        std::vector<double> metric, imperial;
        catalog::ReadPlateThicknesses(file, metric, imperial);
    });
    Expect([&] { catalog::ReadBolts(file); });
    Expect([&] { catalog::CheckStepAngles(catalog::ReadStepDatabase(file), file); });
    return 0;
}
