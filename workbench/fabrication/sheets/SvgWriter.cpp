// SVG's y runs down the page: every point is flipped about the paper's height.
#include "workbench/fabrication/sheets/SvgWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace wb::sheets {

namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        default: o += c;
        }
    }
    return o;
}

} // namespace

void WriteSvg(const Page& page, std::ostream& out) {
    const auto y = [&](double v) { return Num(page.height - v); };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        << Num(page.width) << "mm\" height=\"" << Num(page.height) << "mm\" viewBox=\"0 0 " << Num(page.width) << ' '
        << Num(page.height) << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<g stroke=\"black\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const Path& p : page.paths) {
        if (p.points.empty()) continue;
        out << "<path d=\"";
        for (std::size_t i = 0; i < p.points.size(); ++i)
            out << (i == 0 ? "M" : " L") << Num(p.points[i].x) << ' ' << y(p.points[i].y);
        if (p.closed || p.filled) out << " Z";
        out << "\" stroke-width=\"" << Num(p.width) << "\" fill=\"" << (p.filled ? "black" : "none") << '"';
        if (!p.dash.empty()) {
            out << " stroke-dasharray=\"";
            for (std::size_t i = 0; i < p.dash.size(); ++i) out << (i ? " " : "") << Num(p.dash[i]);
            out << '"';
        }
        out << "/>\n";
    }
    out << "</g>\n<g font-family=\"Helvetica, Arial, sans-serif\" fill=\"black\">\n";
    for (const Text& t : page.texts) {
        const char* anchor = t.anchor == Anchor::Start ? "start" : t.anchor == Anchor::Middle ? "middle" : "end";
        out << "<text x=\"" << Num(t.at.x) << "\" y=\"" << y(t.at.y) << "\" font-size=\"" << Num(t.size)
            << "\" text-anchor=\"" << anchor << '"';
        if (t.angle != 0)
            out << " transform=\"rotate(" << Num(-t.angle) << ' ' << Num(t.at.x) << ' ' << y(t.at.y) << ")\"";
        out << '>' << Escape(t.text) << "</text>\n";
    }
    out << "</g>\n</svg>\n";
}

} // namespace wb::sheets
