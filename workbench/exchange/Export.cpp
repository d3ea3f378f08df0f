// Format selection and the export entry point.
#include "workbench/exchange/Export.h"

#include "workbench/exchange/bom/BomWriter.h"
#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/exchange/drawing/DrawingWriters.h"
#include "workbench/exchange/ifc/IfcExport.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace wb {

std::optional<ExportFormat> ParseExportFormat(std::string_view text) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "step" || t == "stp") return ExportFormat::Step;
    if (t == "glb") return ExportFormat::Glb;
    if (t == "stl") return ExportFormat::Stl;
    if (t == "csv") return ExportFormat::Csv;
    if (t == "svg") return ExportFormat::Svg;
    if (t == "png") return ExportFormat::Png;
    if (t == "ifc") return ExportFormat::Ifc;
    return std::nullopt;
}

std::string_view ExportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Step: return "step";
    case ExportFormat::Glb: return "glb";
    case ExportFormat::Stl: return "stl";
    case ExportFormat::Csv: return "csv";
    case ExportFormat::Svg: return "svg";
    case ExportFormat::Png: return "png";
    case ExportFormat::Ifc: return "ifc";
    }
    return "";
}

void ExportModel(geometry::ModelRecords records, const Catalogs& catalogs, ExportFormat format, std::ostream& out,
                 std::ostream& messages, const geometry::BuildProgress& progress, geometry::SolidCache* solids) {
    using namespace geometry;
    try {
        const ModelSolids model = BuildModelSolids(std::move(records), catalogs, messages, progress, solids);
        std::string writing = "writing ";
        for (const char c : ExportExtension(format)) writing += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (progress) progress(0, 1, writing);
        switch (format) {
        case ExportFormat::Step: WriteStep(model, out); break;
        case ExportFormat::Glb: WriteGlb(model, out); break;
        case ExportFormat::Stl: WriteStl(model, out); break;
        case ExportFormat::Svg: WriteSvg(model, catalogs, out); break;
        case ExportFormat::Png: WritePng(model, catalogs, out); break;
        case ExportFormat::Ifc: WriteIfc(model, catalogs, out, messages); break;
        case ExportFormat::Csv: WriteBom(model, catalogs, out, messages); break;
        }
        if (progress) progress(1, 1, {});
    } catch (const Standard_Failure& ex) {
        throw std::runtime_error(std::string("export failed: ") + ex.GetMessageString());
    }
}

void ExportModel(const nlohmann::json& dump, const Catalogs& catalogs, ExportFormat format, std::ostream& out,
                 std::ostream& messages) {
    ExportModel(geometry::ReadModelRecords(dump, messages), catalogs, format, out, messages);
}

} // namespace wb
