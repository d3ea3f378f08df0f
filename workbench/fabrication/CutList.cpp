// The cut list as CSV: what to cut, how many, of what, and the files that go with each mark.
#include "workbench/fabrication/PackageWriters.h"
#include "workbench/records/CsvField.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace wb::fabrication {

namespace {

// Every text field of the cut list goes through CsvField, so marks, grades and file lists share
// one quoting rule.
std::string Field(const std::string& s) { return CsvField(s); }

// Prints v in fixed point with the given number of decimals, and prints 0 for any value that would
// round to zero, so -0.04 at one decimal gives "0.0" and never "-0.0".
std::string Num(double v, int decimals) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(decimals);
    o << (std::abs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v);
    return o.str();
}

// The word for the kind column; a kind that matches no case gives an empty field.
std::string KindWord(PartKind k) {
    switch (k) {
    case PartKind::Member: return "member";
    case PartKind::Rail: return "rail";
    case PartKind::Plate: return "plate";
    case PartKind::TreadPlate: return "tread plate";
    }
    return "";
}

} // namespace

void WriteCutList(const ShopParts& parts, std::ostream& out) {
    // Lengths get 3 decimals in inches and 1 in millimetres, and the unit is written into the
    // column names.
    const bool inches = parts.units == UnitSystem::Imperial;
    const std::string unit = inches ? "in" : "mm";
    const int lengthDecimals = inches ? 3 : 1;
    // Squared (millimetres per unit / 1000) turns paint area in square document units into square
    // metres; for a unit of 25.4 mm that factor is 0.00064516.
    const double m2 = std::pow(parts.MillimetresPerUnit() / 1000.0, 2);

    // The assemblies each part goes into.
    std::map<std::string, std::set<std::string>> assembliesOf;
    // Built first so each part row can name its assemblies; the set sorts each part's assembly
    // marks and drops duplicates.
    for (const auto& a : parts.assemblies)
        for (const auto& [mark, n] : a.parts) assembliesOf[mark].insert(a.mark);

    // Summed over part rows (mass times quantity), bolt rows and welds, then printed as the last
    // line.
    double total = 0;
    out << "mark,assembly,quantity,kind,role,designation,grade,length_" << unit << ",width_" << unit
        << ",start_cut_deg,end_cut_deg,coped,holes,mass_kg,paint_area_m2,files\n";
    for (const Part& p : parts.parts) {
        std::string assemblies, files;
        // operator[] gives a part in no assembly an empty set, so its assembly field is empty.
        for (const auto& a : assembliesOf[p.mark]) assemblies += (assemblies.empty() ? "" : " ") + a;
        for (const auto& f : FilesOf(p)) files += (files.empty() ? "" : " ") + f;
        // A plate counts the holes of its flat pattern, any other part its own hole list.
        const std::size_t holes = p.flat ? p.flat->holes.size() : p.holes.size();
        // Members and rails have end cuts but no width; other kinds have a width and empty cut
        // columns.
        const bool member = p.kind == PartKind::Member || p.kind == PartKind::Rail;
        out << Field(p.mark) << ',' << Field(assemblies) << ',' << p.Quantity() << ',' << KindWord(p.kind) << ','
            << p.role << ',' << Field(p.designation) << ',' << Field(p.grade) << ',' << Num(p.length, lengthDecimals)
            << ',' << (member ? "" : Num(p.width, lengthDecimals)) << ',' << (member ? Num(p.startCut, 1) : "") << ','
            << (member ? Num(p.endCut, 1) : "") << ',' << (p.coped ? "yes" : "no") << ',' << holes << ','
            << Num(p.mass, 3) << ',' << Num(p.paintArea * m2, 4) << ',' << Field(files) << '\n';
        total += p.mass * p.Quantity();
    }

    out << "\nassembly,quantity,main_part,parts\n";
    for (const Assembly& a : parts.assemblies) {
        std::string list;
        for (const auto& [mark, n] : a.parts) list += (list.empty() ? "" : " ") + std::to_string(n) + "x" + mark;
        out << Field(a.mark) << ',' << a.Quantity() << ',' << Field(a.mainPart) << ',' << Field(list) << '\n';
    }

    out << "\nbolt,grade,length_" << unit << ",quantity,mass_kg\n";
    for (const PurchasedPart& b : parts.purchased) {
        out << Field(b.designation) << ',' << Field(b.grade) << ',' << Num(b.length, lengthDecimals) << ','
            << b.quantity << ',' << Num(b.mass, 3) << '\n';
        total += b.mass;
    }

    // Welds by assembly, type and throat, over every piece of the assembly.
    std::map<std::tuple<std::string, std::string, long long>, std::tuple<int, double, double, double>> welds;
    for (const ShopWeld& w : parts.welds) {
        auto& [count, length, mass, throat] = welds[{w.assembly, w.type, std::llround(w.throat * 1000)}];
        ++count;
        length += w.length;
        mass += w.mass;
        // The printed throat is the last one seen in its group.
        throat = w.throat;
        total += w.mass;
    }
    out << "\nweld_assembly,type,throat_" << unit << ",count,length_" << unit << ",mass_kg\n";
    for (const auto& [key, v] : welds)
        out << Field(std::get<0>(key)) << ',' << Field(std::get<1>(key)) << ',' << Num(std::get<3>(v), inches ? 3 : 1)
            << ',' << std::get<0>(v) << ',' << Num(std::get<1>(v), lengthDecimals) << ',' << Num(std::get<2>(v), 3)
            << '\n';

    out << "\nstaircase,id,assemblies\n";
    for (const Staircase& s : parts.staircases) {
        std::map<std::string, int> count;
        // Repeats of an assembly mark are counted, so {A1, A1, A2} prints as "2xA1 1xA2" in mark
        // order.
        for (const auto& a : s.assemblies) ++count[a];
        std::string list;
        for (const auto& [mark, n] : count) list += (list.empty() ? "" : " ") + std::to_string(n) + "x" + mark;
        out << Field(s.mark) << ',' << s.id << ',' << Field(list) << '\n';
    }
    out << "\ntotal_mass_kg," << Num(total, 3) << '\n';
}

} // namespace wb::fabrication
