// Sheets as PDF: vector lines and text in the standard sans serif, the paper size exact so templates print 1:1.
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <ostream>

namespace wb::sheets {

void WritePdf(const Sheet& sheet, std::ostream& out);

} // namespace wb::sheets
