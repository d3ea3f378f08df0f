// The writers of the shop package's files, each into a stream, and the files each mark gets.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/fabrication/PartMarks.h"

#include <ostream>
#include <string>
#include <vector>

namespace wb::fabrication {

// What the files say they belong to.
struct PackageInfo {
    std::string order;     // the order: the document's name without its folder and extension
    std::string document;  // the document's path as given
    std::string program;   // "helko 1.2.3"
};

// The package's files that belong to a part, relative to its folder: "nc/m1.nc1" for straight members and plates,
// "dxf/p1.dxf" for plates and tread plates, "step/m1.step" for every part.
bool HasNc(const Part& part);
bool HasDxf(const Part& part);
std::vector<std::string> FilesOf(const Part& part);

// The cut list: a row per part mark, then the assemblies, the purchased parts, the welds per assembly, the
// staircases, and the total mass.
void WriteCutList(const ShopParts& parts, std::ostream& out);

// The part's NC file in the steel construction interface of numerically controlled machines (millimetres).
void WriteNc(const Part& part, const ShopParts& parts, const Catalogs& catalogs, const PackageInfo& info,
             std::ostream& out);

// The plate's cutting outline as a drawing exchange file, 1:1 in the document's unit.
void WriteDxf(const Part& part, UnitSystem units, std::ostream& out);

// The part alone in its own axes, one solid.
void WritePartStep(const Part& part, UnitSystem units, std::ostream& out);

// The section sizes an NC header gives: height, width, flange and web thickness (document units), and its code.
struct NcSection {
    std::string code;  // "RO" round tube, "M" rectangular tube, "I", "L", "B" plate or flat, "SO" other
    double height = 0, width = 0, flange = 0, web = 0;
};
NcSection NcSectionOf(const Part& part, UnitSystem units, const Catalogs& catalogs);

} // namespace wb::fabrication
