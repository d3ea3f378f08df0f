// The sheet of one part: its figures, and the part drawn flat (plates) or along its length (members) with its
// holes dimensioned, at a standard scale that fits.
#pragma once

#include "workbench/fabrication/PartMarks.h"
#include "workbench/fabrication/sheets/SheetLayout.h"

#include <string>
#include <vector>

namespace wb::sheets {

struct PartReferences {
    std::vector<std::string> templates;  // coping templates of its ends, file names
    std::string bending;                 // its bending sheet, file name; empty when it is straight
};

Sheet PartSheet(const fabrication::Part& part, const PartReferences& refs, const SheetInfo& info);

} // namespace wb::sheets
