// One page of a sheet as SVG, sized in millimetres so it too prints at its scale.
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <ostream>

namespace wb::sheets {

void WriteSvg(const Page& page, std::ostream& out);

} // namespace wb::sheets
