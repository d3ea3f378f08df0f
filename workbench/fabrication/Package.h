// A shop package as a list of files, each made when it is written, and the manifest that lists what was written.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/fabrication/PackageWriters.h"
#include "workbench/fabrication/PartMarks.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace wb::fabrication {

struct PackageFile {
    std::string name;  // relative to the package's folder: "cutlist.csv", "nc/m1.nc1", "dxf/p1.dxf", "step/m1.step"
    std::function<void(std::ostream&)> write;
};

// Every file of the package but the manifest: the cut list, then per part its NC file, DXF and STEP.
std::vector<PackageFile> PackageFiles(const ShopParts& parts, const Catalogs& catalogs, const PackageInfo& info);

struct WrittenFile {
    std::string name;
    std::uintmax_t size = 0;
    std::string sha256;
};

// manifest.json: the program, the document, its unit, the staircases (id, mark, assemblies), and every file with its
// size and SHA-256.
void WriteManifest(const ShopParts& parts, const PackageInfo& info, const std::vector<WrittenFile>& files,
                   std::ostream& out);

} // namespace wb::fabrication
