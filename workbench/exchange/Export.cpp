// The export entry point: build the solids, hand them to the format's writer, say what was left out.
#include "workbench/exchange/Export.h"

#include "workbench/solids/ModelSolids.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace wb {

ExportReport ExportModel(geometry::ModelRecords records, const Catalogs& catalogs, const ExportFormat& format,
                         std::ostream& out, std::ostream& messages, const geometry::BuildProgress& progress,
                         geometry::SolidCache* solids) {
    using namespace geometry;
    try {
        ExportReport report;
        std::set<int> leftOut(records.skipped.begin(), records.skipped.end());
        const ModelSolids model = BuildModelSolids(std::move(records), catalogs, messages, progress, solids);
        std::set<int> built;
        for (const auto& s : model.solids) built.insert(s.id);
        for (const auto& e : model.records.elements)
            if (!built.count(e.id)) leftOut.insert(e.id);
        report.leftOut.assign(leftOut.begin(), leftOut.end());

        std::string writing = "writing ";
        for (const char c : format.extension) writing += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (progress) progress(0, 1, writing);
        format.write(model, catalogs, out, messages);
        if (progress) progress(1, 1, {});
        return report;
    } catch (const Standard_Failure& ex) {
        throw std::runtime_error(std::string("export failed: ") + ex.GetMessageString());
    }
}

ExportReport ExportModel(const nlohmann::json& dump, const Catalogs& catalogs, const ExportFormat& format,
                         std::ostream& out, std::ostream& messages) {
    return ExportModel(geometry::ReadModelRecords(dump, messages), catalogs, format, out, messages);
}

} // namespace wb
