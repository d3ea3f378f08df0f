// helko export: solids, bill of materials and drawings of the document's staircases.
#include "workbench/app/Commands.h"

#include "workbench/catalogs/Catalogs.h"
#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#ifdef HELKO_HAVE_GEOMETRY
#include "workbench/geometry/Export.h"
#endif

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace wb::app {

int RunExport(const ExportOptions& o) {
#ifdef HELKO_HAVE_GEOMETRY
    const auto format = ParseExportFormat(o.format);
    if (!format) throw std::invalid_argument("unknown format '" + o.format + "' (step, glb, stl, csv, svg or png)");
    const auto document = Document::Open(o.document);
    const auto dump = Dump(*document, o.object);
    if (dump["elements"].empty()) {
        std::cerr << "helko: nothing to export" << (o.object ? " for that staircase" : "") << '\n';
        return 1;
    }
    const auto catalogs = Catalogs::Load(Catalogs::DefaultDataDir());
    // Write beside the target and rename, so a failed export never leaves half a file under the asked name.
    const auto partial = o.out.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + partial);
        ExportModel(dump, *catalogs, *format, out, std::cerr);
        out.close();
        if (!out) throw std::runtime_error("writing " + o.out.string() + " failed");
    }
    std::filesystem::rename(partial, o.out);
    std::cout << "wrote " << o.out.string() << '\n';
    return 0;
#else
    (void)o;
    throw std::runtime_error("this build has no geometry; exports are not available");
#endif
}

} // namespace wb::app
