// The frame every printed sheet shares: paper by unit system, border, title block, and tables flowed in columns.
#pragma once

#include "workbench/fabrication/sheets/Sheet.h"

#include <functional>
#include <string>
#include <vector>

namespace wb::sheets {

// What the title block says besides the sheet's own title.
struct SheetInfo {
    std::string document;   // the document's file name
    std::string staircase;  // "Staircase 12"
    std::string date;       // YYYY-MM-DD
    bool imperial = false;  // letter paper, inches
    std::string Unit() const { return imperial ? "in" : "mm"; }
};

inline constexpr double kMargin = 10;       // paper edge to border
inline constexpr double kTitleHeight = 18;  // the title block's strip along the bottom
inline constexpr double kRow = 4.6;         // table row pitch
inline constexpr double kTextSize = 2.8;

// A landscape page of the unit system's paper with its border.
Page FramedPage(const SheetInfo& info);
// The area inside the border above the title block.
Box DrawingArea(const Page& page);
// The title block on every page: title, scale, document, staircase, date, units, sheet n of m.
void AddTitleBlocks(Sheet& sheet, const SheetInfo& info, const std::string& title, const std::string& scale);

struct Table {
    std::string caption;
    std::vector<std::string> headers;
    std::vector<double> widths;  // mm per column
    std::vector<bool> rightAligned;
    std::vector<std::vector<std::string>> rows;
    double Width() const;
};

// Draws the table's rows from `top` down inside `area`, moving to the next column, and to a new page made by
// `newPage`, when the area is full; the header is repeated at the top of every column. Answers where the last column
// ends (its bottom) and the x its next column would start at.
struct FlowPosition {
    std::size_t page = 0;
    double x = 0, top = 0;
};
FlowPosition FlowTable(Sheet& sheet, const Table& table, FlowPosition at, const std::function<Box(const Page&)>& area,
                       const std::function<Page()>& newPage);

// Number as text with a fixed number of decimals; "-0" printed as "0".
std::string Fixed(double v, int decimals);

} // namespace wb::sheets
