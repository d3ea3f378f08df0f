// The 1:1 coping template of one tube end: the unrolled cut on paper, tiled over pages when it does not fit one.
#pragma once

#include "workbench/fabrication/sheets/CopeLine.h"
#include "workbench/fabrication/sheets/PartInfo.h"
#include "workbench/fabrication/sheets/SheetLayout.h"

#include <string>

namespace wb::sheets {

// `endName` names the end on the sheet ("start", "end"); lengths of `cut` in document units.
Sheet CopeTemplate(const UnrolledCut& cut, const PartInfo& part, const std::string& endName, const SheetInfo& info);

} // namespace wb::sheets
