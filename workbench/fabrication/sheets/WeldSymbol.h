// A fillet weld's symbol on its reference line: ISO 2553 (throat "a") for metric sheets, AWS A2.4 (leg size) for
// imperial ones; the weld is on the arrow side.
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <string>

namespace wb::sheets {

// The arrow's tip at `tip`, the reference line running right from above it. `throat` in document units.
// Answers the box the symbol takes.
Box WeldSymbol(Page& page, Pt tip, double throat, bool imperial);

// The size written beside the symbol: "a3" (ISO, mm) or the leg as a fraction of an inch ("3/16", AWS).
std::string WeldSizeText(double throat, bool imperial);

} // namespace wb::sheets
