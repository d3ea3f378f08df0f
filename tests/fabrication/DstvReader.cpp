// Reading NC files block by block, from the interface's description of its header and blocks.
#include "DstvReader.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fabrication_test {

namespace {

// Strips blanks, tabs and carriage returns from both ends; a line made only of these gives an
// empty string rather than a negative-length substring.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Throws std::runtime_error quoting the whole line, so a bad value is reported with its context;
// the caller passes the header field itself as the line when there is no other.
double Number(const std::string& s, const std::string& line) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // A value may carry a one-letter reference after it (u, s, o); nothing else.
        if (used + 1 < s.size()) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error("not a number in line: " + line);
    }
}

// Splits on any whitespace, so a text that holds blanks arrives as several words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

} // namespace

// Block lines set the current block and data lines are read by it; header lines go into a list
// first and are mapped to fields only once the whole text is read.
NcFile ReadNc(const std::string& text) {
    NcFile f;
    std::istringstream lines(text);
    std::string block;
    std::vector<std::string> header;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line that starts a remark is dropped before the block test, although it also starts
        // without a blank.
        if (line.rfind("**", 0) == 0) continue;
        if (line.size() >= 2 && line[0] != ' ') {
            block = Trim(line);
            if (block.size() != 2) throw std::runtime_error("not a block name: " + line);
            if (block == "AK") f.outer.clear();
            // Each IK block opens a new inner contour, so its data lines always have an
            // inner.back() to fill; a second AK block replaces the outer contour instead.
            if (block == "IK") f.inner.emplace_back();
            if (block == "EN") f.ended = true;
            continue;
        }
        // Anything that is not a block name must start with two blanks; an empty line fails this
        // too and throws.
        if (line.rfind("  ", 0) != 0) throw std::runtime_error("a data line starts with two blanks: " + line);
        const std::string data = Trim(line);
        // Header lines are kept whole and not split, so a field that holds blanks stays one field.
        if (block == "ST") {
            header.push_back(data);
            continue;
        }
        // Data lines before the first block name, or in a block not handled below, are read and
        // then ignored.
        const auto w = Words(data);
        if (block == "BO") {
            if (w.size() < 4) throw std::runtime_error("a hole needs face, x, y, diameter: " + line);
            f.holes.push_back({w[0], Number(w[1], line), Number(w[2], line), Number(w[3], line)});
        } else if (block == "AK" || block == "IK") {
            if (w.size() < 3) throw std::runtime_error("a contour point needs face, x, y: " + line);
            NcPoint p{w[0], Number(w[1], line), Number(w[2], line), w.size() > 3 ? Number(w[3], line) : 0.0};
            (block == "AK" ? f.outer : f.inner.back()).push_back(p);
        } else if (block == "KA") {
            std::vector<double> v;
            for (std::size_t i = 1; i < w.size(); ++i) v.push_back(Number(w[i], line));
            f.bends.push_back(v);
        } else if (block == "SI") {
            // face, x, y, angle, then the letter height glued to the text by "r".
            if (w.size() < 5) throw std::runtime_error("a marking needs face, x, y, angle, text: " + line);
            const auto r = w[4].find('r');
            // The text after the first 'r' is the mark; for "10rP12" that is "P12", and a word
            // with no 'r' is taken whole.
            f.marks.push_back(r == std::string::npos ? w[4] : w[4].substr(r + 1));
        } else if (block == "EN") {
            throw std::runtime_error("data after the end: " + line);
        }
    }
    // Twenty fields are required because indices 0 to 19 are mapped below; any further ones become
    // texts.
    if (header.size() < 20) throw std::runtime_error("the header has " + std::to_string(header.size()) + " fields");
    const auto n = [&](std::size_t i) { return Number(header[i], header[i]); };
    f.order = header[0];
    f.drawing = header[1];
    f.phase = header[2];
    f.piece = header[3];
    f.grade = header[4];
    f.quantity = static_cast<int>(n(5));
    f.profile = header[6];
    f.code = header[7];
    f.length = n(8);
    f.height = n(9);
    f.width = n(10);
    f.flangeThickness = n(11);
    f.webThickness = n(12);
    f.radius = n(13);
    f.massPerMetre = n(14);
    f.paintPerMetre = n(15);
    f.webStartCut = n(16);
    f.webEndCut = n(17);
    f.flangeStartCut = n(18);
    f.flangeEndCut = n(19);
    f.texts.assign(header.begin() + 20, header.end());
    return f;
}

// Signed shoelace area over consecutive points, counter-clockwise positive; the edge from the last
// point back to the first is not added, so a closed contour must repeat its first point. For
// (0,0),(10,0),(10,10),(0,10),(0,0) the terms are 0, 50, 50, 0, giving 100.
double NcContourArea(const std::vector<NcPoint>& c) {
    double a = 0;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const NcPoint &p = c[i], &q = c[i + 1];
        a += (p.x * q.y - q.x * p.y) / 2;
        if (p.radius == 0) continue;
        // An arc adds its circular segment, r²/2·(θ − sin θ); the asin is clamped so a chord
        // longer than the diameter counts as a half circle: r 10 and chord 20 give θ = π and 50π ≈
        // 157.1.
        const double r = std::abs(p.radius), chord = std::hypot(q.x - p.x, q.y - p.y);
        const double theta = 2 * std::asin(std::min(1.0, chord / (2 * r)));
        a += (p.radius > 0 ? 1 : -1) * r * r / 2 * (theta - std::sin(theta));
    }
    return a;
}

} // namespace fabrication_test
