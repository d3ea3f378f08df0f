// The export formats, one line each (name, extension, description, writer): the command line, the commands service
// and the window all list and pick formats from here.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace wb::geometry {
struct ModelSolids;
}

namespace wb {

// Writes the built model to out. Elements it cannot write are named on `messages` and left out; it throws only
// when nothing can be written at all.
using FormatWriter = std::function<void(const geometry::ModelSolids& model, const Catalogs& catalogs,
                                        std::ostream& out, std::ostream& messages)>;

struct ExportFormat {
    std::string name;                   // what --format takes: "step"
    std::string extension;              // of the file, without the dot: "step"
    std::string description;            // what the window's file dialog shows: "STEP"
    FormatWriter write;
    std::vector<std::string> aliases{}; // other names --format takes: "stp"
};

class FormatRegistry {
public:
    FormatRegistry() = default;
    FormatRegistry(std::initializer_list<ExportFormat> formats);

    // Adds a line; throws std::logic_error when its name, an alias or the writer is missing or taken.
    FormatRegistry& Add(ExportFormat format);
    // By name or alias, in any letter case; null when no line answers.
    const ExportFormat* Find(std::string_view name) const;
    // The same, or std::invalid_argument naming what is known: "unknown format 'x' (step, glb ... or svg)".
    const ExportFormat& At(std::string_view name) const;
    const std::vector<ExportFormat>& All() const { return formats_; }
    // "step, glb, stl, ifc, csv or svg"
    std::string Names() const;

private:
    std::vector<ExportFormat> formats_;
};

// The formats the libraries without Qt write: STEP, glTF binary, STL, IFC, bill of materials (CSV), drawing (SVG).
// The PNG drawing needs Qt's renderer; the program adds its line (workbench/png).
const FormatRegistry& StandardFormats();

} // namespace wb
