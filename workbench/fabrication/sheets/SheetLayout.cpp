// Title block cells are laid out from their widths, so no two texts of the frame can meet.
#include "workbench/fabrication/sheets/SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wb::sheets {

std::string Fixed(double v, int decimals) {
    char buf[64];
    const double eps = 0.5 * std::pow(10.0, -decimals);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::abs(v) < eps ? 0.0 : v);
    return buf;
}

Page FramedPage(const SheetInfo& info) {
    Page p;
    p.width = info.imperial ? kLetterLong : kA4Long;
    p.height = info.imperial ? kLetterShort : kA4Short;
    p.Rect(kMargin, kMargin, p.width - kMargin, p.height - kMargin, 0.5);
    return p;
}

Box DrawingArea(const Page& page) {
    return {kMargin + 4, kMargin + kTitleHeight + 4, page.width - kMargin - 4, page.height - kMargin - 4};
}

void AddTitleBlocks(Sheet& sheet, const SheetInfo& info, const std::string& title, const std::string& scale) {
    const std::size_t count = sheet.pages.size();
    for (std::size_t i = 0; i < count; ++i) {
        Page& p = sheet.pages[i];
        const double y0 = kMargin, y1 = kMargin + kTitleHeight, right = p.width - kMargin;
        p.Line({kMargin, y1}, {right, y1}, 0.5);
        // Cells from the right: sheet, units, date, scale, staircase, document; the title takes what is left.
        struct Cell {
            std::string label, value;
            double width;
        };
        const std::vector<Cell> cells = {
            {"Sheet", std::to_string(i + 1) + " of " + std::to_string(count), 22},
            {"Units", info.Unit(), 14},
            {"Date", info.date, 24},
            {"Scale", scale, 22},
            {"Staircase", info.staircase, 30},
            {"Document", info.document, 48},
        };
        double x = right;
        for (const Cell& c : cells) {
            const double left = x - c.width;
            p.Line({left, y0}, {left, y1}, 0.25);
            p.Write({left + 1.5, y1 - 4.5}, c.label, 2.2);
            std::string value = c.value;
            // A long file name is shortened from its start: its end tells it apart.
            while (value.size() > 4 && TextWidth(value, 3.2) > c.width - 3) value = "..." + value.substr(4);
            p.Write({left + 1.5, y0 + 3.5}, value, 3.2);
            x = left;
        }
        std::string t = title;
        double size = 5;
        while (size > 3 && TextWidth(t, size) > x - kMargin - 4) size -= 0.25;
        p.Write({kMargin + 3, y0 + 6.5}, t, size);
    }
}

double Table::Width() const {
    double w = 0;
    for (double c : widths) w += c;
    return w;
}

namespace {

void Header(Page& page, const Table& t, double x, double top) {
    double cx = x;
    for (std::size_t c = 0; c < t.headers.size(); ++c) {
        const bool right = c < t.rightAligned.size() && t.rightAligned[c];
        page.Write({right ? cx + t.widths[c] - 1 : cx + 1, top - kRow + 1.2}, t.headers[c], kTextSize,
                   right ? Anchor::End : Anchor::Start);
        cx += t.widths[c];
    }
    page.Line({x, top - kRow}, {x + t.Width(), top - kRow}, 0.35);
}

} // namespace

FlowPosition FlowTable(Sheet& sheet, const Table& table, FlowPosition at, const std::function<Box(const Page&)>& area,
                       const std::function<Page()>& newPage) {
    const double columnGap = 8;
    std::size_t row = 0;
    bool first = true;
    while (row < table.rows.size() || first) {
        if (at.page >= sheet.pages.size()) {
            sheet.pages.push_back(newPage());
            at.page = sheet.pages.size() - 1;
            const Box a = area(sheet.pages[at.page]);
            at.x = a.x0;
            at.top = a.y1;
        }
        Page& page = sheet.pages[at.page];
        const Box a = area(page);
        // Caption, header and at least two rows must fit in this column, else the next column or page.
        const double need = (table.caption.empty() ? 0 : kRow) + kRow * 3;
        if (at.x + table.Width() > a.x1 + 1e-9) {
            ++at.page;
            continue;
        }
        if (at.top - need < a.y0) {
            if (at.x + 2 * table.Width() + columnGap <= a.x1 + 1e-9) {
                at.x += table.Width() + columnGap;
                at.top = a.y1;
            } else {
                ++at.page;
            }
            continue;
        }
        double y = at.top;
        if (!table.caption.empty() && first) {
            page.Write({at.x, y - kRow + 1.2}, table.caption, 3.4);
            y -= kRow + 1;
        }
        first = false;
        Header(page, table, at.x, y);
        y -= kRow;
        while (row < table.rows.size() && y - kRow >= a.y0) {
            double cx = at.x;
            for (std::size_t c = 0; c < table.rows[row].size() && c < table.widths.size(); ++c) {
                const bool right = c < table.rightAligned.size() && table.rightAligned[c];
                page.Write({right ? cx + table.widths[c] - 1 : cx + 1, y - kRow + 1.2}, table.rows[row][c], kTextSize,
                           right ? Anchor::End : Anchor::Start);
                cx += table.widths[c];
            }
            y -= kRow;
            ++row;
        }
        if (row < table.rows.size()) {
            // The column is full: the next to the right, or the next page.
            if (at.x + 2 * table.Width() + columnGap <= a.x1 + 1e-9) {
                at.x += table.Width() + columnGap;
                at.top = a.y1;
            } else {
                ++at.page;
            }
        } else {
            at.top = y - 3;
        }
    }
    return at;
}

} // namespace wb::sheets
