// A small PDF writer of our own: the sheets need lines, dashes and one standard font, and helko writes them without
// a GUI application, which Qt's PDF painter needs for its fonts.
#include "workbench/fabrication/sheets/PdfWriter.h"

#include "workbench/fabrication/sheets/SheetFont.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace wb::sheets {

namespace {

// 72 points per inch over 25.4 millimetres per inch.
constexpr double kPointsPerMm = 72.0 / 25.4;

std::string Num(double v) {
    if (std::abs(v) < 5e-5) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Parentheses and the backslash are escaped. Every byte outside printable ASCII becomes a
// three-digit octal escape, so the string holds only printable characters.
std::string PdfString(const std::string& latin1) {
    std::string o = "(";
    for (unsigned char c : latin1) {
        if (c == '(' || c == ')' || c == '\\') {
            o += '\\';
            o += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            o += buf;
        } else {
            o += static_cast<char>(c);
        }
    }
    return o + ")";
}

// The page's drawing in millimetres: one scaling at the start maps them to the paper's points.
std::string Content(const Page& page) {
    std::ostringstream s;
    // The cm operator scales all later coordinates and text sizes from millimetres to points. "1 J
    // 1 j" selects round caps and joins.
    s << Num(kPointsPerMm) << " 0 0 " << Num(kPointsPerMm) << " 0 0 cm 1 J 1 j\n";
    for (const Path& p : page.paths) {
        if (p.points.empty()) continue;
        // The dash array is set for each path; an empty array gives a solid line.
        s << Num(p.width) << " w [";
        for (double d : p.dash) s << Num(d) << ' ';
        s << "] 0 d\n";
        for (std::size_t i = 0; i < p.points.size(); ++i)
            s << Num(p.points[i].x) << ' ' << Num(p.points[i].y) << (i == 0 ? " m\n" : " l\n");
        // Filled paths are closed and filled without a stroke. Other paths are stroked, closed
        // with "s" or open with "S".
        if (p.filled) s << "h f\n";
        else s << (p.closed ? "s\n" : "S\n");
    }
    for (const Text& t : page.texts) {
        const std::string text = ToLatin1(t.text);
        const double w = TextWidth(t.text, t.size);
        // The anchor's shift comes from the measured text width (-w/2 for middle, -w for end) and
        // is turned by the text's angle into x and y.
        const double shift = t.anchor == Anchor::Start ? 0 : t.anchor == Anchor::Middle ? -w / 2 : -w;
        const double a = t.angle * 3.14159265358979323846 / 180, c = std::cos(a), n = std::sin(a);
        const double x = t.at.x + shift * c, y = t.at.y + shift * n;
        // The Tm matrix rotates the text by its angle. The font size is in millimetres because of
        // the initial scaling.
        s << "BT /F1 " << Num(t.size) << " Tf " << Num(c) << ' ' << Num(n) << ' ' << Num(-n) << ' ' << Num(c) << ' '
          << Num(x) << ' ' << Num(y) << " Tm " << PdfString(text) << " Tj ET\n";
    }
    return s.str();
}

} // namespace

void WritePdf(const Sheet& sheet, std::ostream& out) {
    // An object's number is its position plus one.
    std::vector<std::string> objects;  // object i + 1
    const std::size_t pages = sheet.pages.size();
    // 1 catalogue, 2 page tree, 3 font, 4 info, then a page and its content per page.
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page i is object 5 + 2i and its content is 6 + 2i, matching the order in which they are
    // pushed below.
    for (std::size_t i = 0; i < pages; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title " + PdfString(ToLatin1(sheet.title)) + " /Producer (helko) >>");
    for (std::size_t i = 0; i < pages; ++i) {
        const Page& p = sheet.pages[i];
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(p.width * kPointsPerMm) + ' ' +
                          Num(p.height * kPointsPerMm) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(6 + 2 * i) + " 0 R >>");
        const std::string content = Content(p);
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    std::string body = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is the byte position of its object's start, recorded for the xref table.
        offsets.push_back(body.size());
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = body.size();
    // The table begins with the free entry for object 0. Every entry is exactly 20 bytes, as the
    // format below gives.
    body += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
        body += buf;
    }
    // /Size counts object 0 as well as the written objects.
    body += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
}

} // namespace wb::sheets
