// Reader of the bolt catalogue: sizes with hole, head and nut dimensions, grades and standard lengths.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

namespace {

// Reads a top-level list of texts and keeps file order. A non-text or empty item, or an exact
// repeat such as "8.8" listed twice, throws through Fail. Fail never returns, so get<std::string>
// runs only on texts.
std::vector<std::string> Texts(const CatalogFile& file, const char* key) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& item : file.Array(key)) {
        if (!item.is_string() || item.get<std::string>().empty())
            file.Fail(std::string("'") + key + "' must hold non-empty texts");
        if (!seen.insert(item.get<std::string>()).second)
            file.Fail(std::string("'") + key + "' lists \"" + item.get<std::string>() + "\" twice");
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

// Grades and lengths are read only after every size passes. Each of the four lists is required: a
// missing key or a value that is not a list throws in CatalogFile::Array, and each length must be
// above 0.
BoltCatalog ReadBolts(const std::filesystem::path& path) {
    const CatalogFile file(path);
    BoltCatalog out;
    UniqueNames names;
    std::size_t i = 0;
    for (const auto& item : file.Array("sizes")) {
        // i is incremented before use, so counting starts at 1 and faults read "entry 1 'M16':
        // ...".
        const Entry e(file, item, "entry " + std::to_string(++i));
        BoltSize b;
        b.name = e.Text("name");
        names.Add(e, b.name);
        b.units = e.Units("units");
        b.diameter = e.Positive("diameter");
        b.holeDiameter = e.Positive("hole");
        // Written as a negated comparison so equal values fail too: diameter 16 with hole 18
        // passes, while hole 16 throws.
        if (!(b.holeDiameter > b.diameter)) e.Fail("'hole' must be larger than 'diameter'");
        b.headAcrossFlats = e.Positive("headAcrossFlats");
        b.headHeight = e.Positive("headHeight");
        b.nutHeight = e.Positive("nutHeight");
        out.sizes.push_back(std::move(b));
    }
    out.metricGrades = Texts(file, "metricGrades");
    out.imperialGrades = Texts(file, "imperialGrades");
    out.metricLengths = NumberList(file, "metricLengths");
    out.imperialLengths = NumberList(file, "imperialLengths");
    return out;
}

} // namespace wb::catalog
