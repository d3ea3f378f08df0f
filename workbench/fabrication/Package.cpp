// The package's file list and its manifest.
#include "workbench/fabrication/Package.h"

#include <nlohmann/json.hpp>

namespace wb::fabrication {

// Each writer captures parts, catalogs and info by reference and the part by pointer, and runs
// only when called, so all three must outlive the list and parts.parts must not be resized
// meanwhile.
std::vector<PackageFile> PackageFiles(const ShopParts& parts, const Catalogs& catalogs, const PackageInfo& info) {
    std::vector<PackageFile> out;
    out.push_back({"cutlist.csv", [&parts](std::ostream& o) { WriteCutList(parts, o); }});
    for (const Part& part : parts.parts) {
        // A pointer into parts.parts, so each lambda writes its own part and not the loop
        // variable.
        const Part* p = &part;
        if (HasNc(part))
            out.push_back({"nc/" + part.mark + ".nc1",
                           [p, &parts, &catalogs, &info](std::ostream& o) { WriteNc(*p, parts, catalogs, info, o); }});
        if (HasDxf(part))
            out.push_back({"dxf/" + part.mark + ".dxf", [p, &parts](std::ostream& o) { WriteDxf(*p, parts.units, o); }});
        out.push_back({"step/" + part.mark + ".step", [p, &parts](std::ostream& o) { WritePartStep(*p, parts.units, o); }});
    }
    return out;
}

void WriteManifest(const ShopParts& parts, const PackageInfo& info, const std::vector<WrittenFile>& files,
                   std::ostream& out) {
    // ordered_json keeps keys in the order they are set.
    nlohmann::ordered_json m;
    m["program"] = info.program;
    m["document"] = info.document;
    m["order"] = info.order;
    m["units"] = parts.units == UnitSystem::Imperial ? "in" : "mm";
    m["staircases"] = nlohmann::json::array();
    for (const Staircase& s : parts.staircases) {
        nlohmann::ordered_json j;
        j["id"] = s.id;
        j["mark"] = s.mark;
        j["assemblies"] = s.assemblies;
        m["staircases"].push_back(j);
    }
    m["files"] = nlohmann::json::array();
    for (const WrittenFile& f : files) {
        nlohmann::ordered_json j;
        j["name"] = f.name;
        j["size"] = f.size;
        j["sha256"] = f.sha256;
        m["files"].push_back(j);
    }
    // Indented by one space per level.
    out << m.dump(1) << '\n';
}

} // namespace wb::fabrication
