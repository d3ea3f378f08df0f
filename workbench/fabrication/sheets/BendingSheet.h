// The bending sheet of a helical member, as printed pages and as a table for the bender's controller.
#pragma once

#include "workbench/fabrication/sheets/HelixBending.h"
#include "workbench/fabrication/sheets/PartInfo.h"
#include "workbench/fabrication/sheets/SheetLayout.h"

#include <string>

namespace wb::sheets {

Sheet BendingSheet(const HelixBending& b, const PartInfo& part, const SheetInfo& info);
// Figures, centre-line points and the bending table as CSV sections, in the document's unit.
std::string BendingCsv(const HelixBending& b, const PartInfo& part, const SheetInfo& info);

} // namespace wb::sheets
