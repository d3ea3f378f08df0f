// A plate's cutting outline as a drawing exchange file (release 2000): closed polylines with bulges on the cutting
// layer, bend lines and the mark on layers that are not cut, the unit in the header, 1:1.
#include "workbench/fabrication/PackageWriters.h"
#include "workbench/fabrication/PartGeometry.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace wb::fabrication {

namespace {

// Writes DXF group-code and value pairs, each on its own line, and hands out hexadecimal handles.
class Dxf {
public:
    explicit Dxf(std::ostream& out) : out_(out) {}
    void Pair(int code, const std::string& value) { out_ << code << '\n' << value << '\n'; }
    void Pair(int code, int value) { Pair(code, std::to_string(value)); }
    void Number(int code, double value) {
        char buf[40];
        // Six decimals; magnitudes under 5e-7 are written as 0 so they never print as -0.000000.
        std::snprintf(buf, sizeof buf, "%.6f", std::abs(value) < 5e-7 ? 0.0 : value);
        Pair(code, buf);
    }
    // Returns the current handle, then moves on; the first one handed out is "20".
    std::string NextHandle() {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", next_++);
        return buf;
    }
    unsigned Seed() const { return next_; }

private:
    std::ostream& out_;
    // Starts at 0x20, above every fixed handle written below (the highest is 1F), so entity
    // handles never collide with table, block or dictionary handles.
    unsigned next_ = 0x20;
};

const char* kCut = "CUT";
const char* kBend = "BEND";
const char* kMark = "MARK";

} // namespace

void WriteDxf(const Part& part, UnitSystem units, std::ostream& out) {
    // A part without a flat pattern writes nothing at all, not even an empty drawing.
    if (!part.flat) return;
    const FlatPattern& f = *part.flat;
    double x0, y0, x1, y1;
    // Every coordinate below is shifted by the box's lower-left corner, so the outline starts at
    // 0, 0.
    ContourBox(f.outer, x0, y0, x1, y1);

    // The entities first, so the header's handle seed covers them.
    std::ostringstream body;
    Dxf e(body);
    // The handle of the model space block record written below; every entity names it as its
    // owner.
    const std::string modelSpace = "1F";
    const auto polyline = [&](const Contour& c) {
        e.Pair(0, "LWPOLYLINE");
        e.Pair(5, e.NextHandle());
        e.Pair(330, modelSpace);
        e.Pair(100, "AcDbEntity");
        e.Pair(8, kCut);
        e.Pair(100, "AcDbPolyline");
        e.Pair(90, static_cast<int>(c.size()));
        // Flag 1 closes the polyline, so the last vertex joins back to the first without repeating
        // it.
        e.Pair(70, 1);
        for (const auto& v : c) {
            e.Number(10, v.x - x0);
            e.Number(20, v.y - y0);
            // A vertex with no bulge code is read as a straight piece.
            if (v.bulge != 0) e.Number(42, v.bulge);
        }
    };
    const auto circle = [&](double cx, double cy, double d) {
        // A round hole as a closed polyline of two half circles.
        Contour c{{cx + d / 2, cy, 1}, {cx - d / 2, cy, 1}};
        polyline(c);
    };
    polyline(f.outer);
    for (const auto& c : f.inner) polyline(c);
    for (const auto& h : f.holes) circle(h.centre.x(), h.centre.y(), h.diameter);
    for (const auto& b : f.bends) {
        e.Pair(0, "LINE");
        e.Pair(5, e.NextHandle());
        e.Pair(330, modelSpace);
        e.Pair(100, "AcDbEntity");
        e.Pair(8, kBend);
        e.Pair(100, "AcDbLine");
        e.Number(10, b.x1 - x0);
        e.Number(20, b.y1 - y0);
        e.Number(30, 0);
        e.Number(11, b.x2 - x0);
        e.Number(21, b.y2 - y0);
        e.Number(31, 0);
    }
    {
        // One twentieth of the outline's height, at least 0.25 in or 6 mm: a plate 300 mm high
        // gets 15 mm text, one 80 mm high gets 6 mm.
        const double height = std::max((y1 - y0) / 20, units == UnitSystem::Imperial ? 0.25 : 6.0);
        e.Pair(0, "TEXT");
        e.Pair(5, e.NextHandle());
        e.Pair(330, modelSpace);
        e.Pair(100, "AcDbEntity");
        e.Pair(8, kMark);
        e.Pair(100, "AcDbText");
        // Inside the outline, near its middle: the cutting head never runs over it.
        e.Number(10, (x1 - x0) / 2);
        e.Number(20, (y1 - y0) / 2);
        e.Number(30, 0);
        e.Number(40, height);
        e.Pair(1, part.mark);
        e.Pair(100, "AcDbText");
    }

    Dxf d(out);
    // Writes the head of a symbol table; the count in code 70 is the number of entries written
    // after it, before its ENDTAB.
    const auto table = [&](const char* name, const std::string& handle, int count) {
        d.Pair(0, "TABLE");
        d.Pair(2, name);
        d.Pair(5, handle);
        d.Pair(330, "0");
        d.Pair(100, "AcDbSymbolTable");
        d.Pair(70, count);
    };
    d.Pair(0, "SECTION");
    d.Pair(2, "HEADER");
    d.Pair(9, "$ACADVER");
    d.Pair(1, "AC1015");
    d.Pair(9, "$HANDSEED");
    char seed[16];
    // One above the next unused entity handle, so a reader that adds objects starts above every
    // handle in the file.
    std::snprintf(seed, sizeof seed, "%X", e.Seed() + 1);
    d.Pair(5, seed);
    d.Pair(9, "$INSUNITS");
    // Inches are unit code 1 and millimetres 4; $MEASUREMENT tells imperial (0) from metric (1).
    d.Pair(70, units == UnitSystem::Imperial ? 1 : 4);
    d.Pair(9, "$MEASUREMENT");
    d.Pair(70, units == UnitSystem::Imperial ? 0 : 1);
    d.Pair(0, "ENDSEC");

    d.Pair(0, "SECTION");
    d.Pair(2, "TABLES");
    table("VPORT", "8", 0);
    d.Pair(0, "ENDTAB");
    table("LTYPE", "5", 1);
    d.Pair(0, "LTYPE");
    d.Pair(5, "14");
    d.Pair(330, "5");
    d.Pair(100, "AcDbSymbolTableRecord");
    d.Pair(100, "AcDbLinetypeTableRecord");
    d.Pair(2, "CONTINUOUS");
    d.Pair(70, 0);
    d.Pair(3, "Solid line");
    d.Pair(72, 65);
    d.Pair(73, 0);
    d.Number(40, 0);
    d.Pair(0, "ENDTAB");
    // Four layers: the default layer 0 plus the cut, bend and mark layers used by the entities.
    table("LAYER", "2", 4);
    const struct {
        const char* name;
        const char* handle;
        int colour;
    } layers[] = {{"0", "10", 7}, {kCut, "11", 7}, {kBend, "12", 3}, {kMark, "13", 1}};
    for (const auto& l : layers) {
        d.Pair(0, "LAYER");
        d.Pair(5, l.handle);
        d.Pair(330, "2");
        d.Pair(100, "AcDbSymbolTableRecord");
        d.Pair(100, "AcDbLayerTableRecord");
        d.Pair(2, l.name);
        d.Pair(70, 0);
        d.Pair(62, l.colour);
        d.Pair(6, "CONTINUOUS");
        // The bend and mark layers are drawn but not plotted: a cutting program takes only the cut layer.
        if (std::string(l.name) != kCut && std::string(l.name) != "0") d.Pair(290, 0);
    }
    d.Pair(0, "ENDTAB");
    table("STYLE", "3", 1);
    d.Pair(0, "STYLE");
    d.Pair(5, "15");
    d.Pair(330, "3");
    d.Pair(100, "AcDbSymbolTableRecord");
    d.Pair(100, "AcDbTextStyleTableRecord");
    d.Pair(2, "STANDARD");
    d.Pair(70, 0);
    d.Number(40, 0);
    d.Number(41, 1);
    d.Number(50, 0);
    d.Pair(71, 0);
    d.Number(42, 2.5);
    d.Pair(3, "txt");
    d.Pair(4, "");
    d.Pair(0, "ENDTAB");
    table("VIEW", "6", 0);
    d.Pair(0, "ENDTAB");
    table("UCS", "7", 0);
    d.Pair(0, "ENDTAB");
    table("APPID", "9", 1);
    d.Pair(0, "APPID");
    d.Pair(5, "16");
    d.Pair(330, "9");
    d.Pair(100, "AcDbSymbolTableRecord");
    d.Pair(100, "AcDbRegAppTableRecord");
    d.Pair(2, "ACAD");
    d.Pair(70, 0);
    d.Pair(0, "ENDTAB");
    table("DIMSTYLE", "A", 0);
    d.Pair(100, "AcDbDimStyleTable");
    d.Pair(0, "ENDTAB");
    table("BLOCK_RECORD", "1", 2);
    // The model space record takes handle 1F, which the entities name as owner; paper space is
    // present but stays empty.
    for (const auto& [name, handle] : {std::pair("*Model_Space", "1F"), std::pair("*Paper_Space", "1B")}) {
        d.Pair(0, "BLOCK_RECORD");
        d.Pair(5, handle);
        d.Pair(330, "1");
        d.Pair(100, "AcDbSymbolTableRecord");
        d.Pair(100, "AcDbBlockTableRecord");
        d.Pair(2, name);
    }
    d.Pair(0, "ENDTAB");
    d.Pair(0, "ENDSEC");

    d.Pair(0, "SECTION");
    d.Pair(2, "BLOCKS");
    // Each space gets an empty BLOCK and ENDBLK pair, with begin and end handles of its own, owned
    // by its block record.
    for (const auto& [name, owner, begin, end] :
         {std::tuple("*Model_Space", "1F", "1C", "1D"), std::tuple("*Paper_Space", "1B", "17", "18")}) {
        d.Pair(0, "BLOCK");
        d.Pair(5, begin);
        d.Pair(330, owner);
        d.Pair(100, "AcDbEntity");
        d.Pair(8, "0");
        d.Pair(100, "AcDbBlockBegin");
        d.Pair(2, name);
        d.Pair(70, 0);
        d.Number(10, 0);
        d.Number(20, 0);
        d.Number(30, 0);
        d.Pair(3, name);
        d.Pair(1, "");
        d.Pair(0, "ENDBLK");
        d.Pair(5, end);
        d.Pair(330, owner);
        d.Pair(100, "AcDbEntity");
        d.Pair(8, "0");
        d.Pair(100, "AcDbBlockEnd");
    }
    d.Pair(0, "ENDSEC");

    d.Pair(0, "SECTION");
    d.Pair(2, "ENTITIES");
    // The buffered entities go in only now, after the header, tables and blocks a reader expects
    // before them.
    out << body.str();
    d.Pair(0, "ENDSEC");

    d.Pair(0, "SECTION");
    d.Pair(2, "OBJECTS");
    // The root dictionary "C" with its ACAD_GROUP entry pointing to the empty dictionary "D".
    d.Pair(0, "DICTIONARY");
    d.Pair(5, "C");
    d.Pair(330, "0");
    d.Pair(100, "AcDbDictionary");
    d.Pair(281, 1);
    d.Pair(3, "ACAD_GROUP");
    d.Pair(350, "D");
    d.Pair(0, "DICTIONARY");
    d.Pair(5, "D");
    d.Pair(330, "C");
    d.Pair(100, "AcDbDictionary");
    d.Pair(281, 1);
    d.Pair(0, "ENDSEC");
    d.Pair(0, "EOF");
}

} // namespace wb::fabrication
