// The package's IFC model: every part's Tag is its mark, shop assemblies stand in the stair as made in the factory,
// and bolt groups realize the connections they make, with or without welds.
#include "Packages.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace fabrication_test {
namespace {

// One instance line parsed: the entity's type name and its attributes in order, each still in its
// exchange-file spelling (quotes, `$`, nested lists).
struct Entity {
    std::string type;
    std::vector<std::string> args;  // top-level attributes as written
};

// The instances of an exchange file's DATA section, attributes split at top-level commas outside strings.
std::vector<Entity> Entities(const std::string& text) {
    // Only lines starting with `#` are read, so the header, `DATA;` and `ENDSEC;` are skipped. For
    // example, `#12=IFCPLATE('a',$,(#1,#2),'x');` yields type `IFCPLATE` and the args `'a'`, `$`,
    // `(#1,#2)` and `'x'`.
    std::vector<Entity> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '#') continue;
        const auto eq = line.find('='), open = line.find('(');
        if (eq == std::string::npos || open == std::string::npos) continue;
        Entity e;
        e.type = line.substr(eq + 1, open - eq - 1);
        int depth = 0;
        bool quoted = false;
        std::string cur;
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            const char c = line[i];
            // Inside a string, commas and parentheses are plain text. A doubled quote is kept as
            // written and does not end the string.
            if (quoted) {
                if (c == '\'' && i + 1 < line.size() && line[i + 1] == '\'') cur += c, ++i;
                else if (c == '\'') quoted = false;
                cur += c;
                continue;
            }
            if (c == '\'') quoted = true;
            if (c == '(') ++depth;
            // The closing parenthesis at depth zero ends the entity, so the `;` after it is never
            // read.
            if (c == ')' && depth-- == 0) break;
            if (c == ',' && depth == 0) {
                e.args.push_back(cur);
                cur.clear();
                continue;
            }
            cur += c;
        }
        // The text after the last comma becomes the final attribute, so an entity written with
        // `()` still gets one empty attribute.
        e.args.push_back(cur);
        out.push_back(std::move(e));
    }
    return out;
}

// Strips only the outer quotes, so `$` and other unquoted values come back unchanged and doubled
// quotes inside stay doubled.
std::string Unquoted(const std::string& s) { return s.size() >= 2 && s[0] == '\'' ? s.substr(1, s.size() - 2) : s; }

TEST(PackageIfc, TagsAreTheCutListsMarksAndShopAssembliesAreMadeInTheFactory) {
    for (const std::string variant : {"default", "nowelds"}) {
        SCOPED_TRACE(variant);
        const Package& p = Made(variant);
        const CutList cut = ReadCutList(p.dir / "cutlist.csv");
        std::set<std::string> parts, assemblies, stairs;
        for (const auto& row : cut.Parts()) parts.insert(row.at("mark"));
        for (const auto& row : cut.sections.at("assembly")) assemblies.insert(row.at("assembly"));
        for (const auto& row : cut.sections.at("staircase")) stairs.insert(row.at("staircase"));

        const auto entities = Entities(ReadFile(p.dir / "model.ifc"));
        int tagged = 0, factory = 0, boltConnections = 0;
        std::set<std::string> tags;
        for (const auto& e : entities) {
            if (e.type == "IFCPLATE" || e.type == "IFCMEMBER" || e.type == "IFCCOLUMN" ||
                e.type == "IFCBUILDINGELEMENTPART") {
                // Attribute index 7 is the Tag in IFC's attribute order for these element types.
                // It must name either a part mark or a shop assembly mark.
                const std::string tag = Unquoted(e.args.at(7));
                ++tagged;
                tags.insert(tag);
                EXPECT_TRUE(parts.count(tag) || assemblies.count(tag)) << e.type << " tagged " << tag;
            } else if (e.type == "IFCELEMENTASSEMBLY") {
                // Index 8 of an element assembly is its assembly place, which must be the factory.
                EXPECT_EQ(e.args.at(8), ".FACTORY.");
                EXPECT_TRUE(assemblies.count(Unquoted(e.args.at(7)))) << e.args.at(7);
                ++factory;
            } else if (e.type == "IFCSTAIR") {
                EXPECT_TRUE(stairs.count(Unquoted(e.args.at(7)))) << e.args.at(7);
            } else if (e.type == "IFCRELCONNECTSWITHREALIZINGELEMENTS") {
                // The last attribute of the connection relation is its connection type. The
                // comparison adds 1 for each one labelled `'BOLT'`.
                boltConnections += e.args.back() == "'BOLT'";
            }
        }
        EXPECT_GT(tagged, 10);
        EXPECT_GT(boltConnections, 0) << "the railing's bolts connect its plates to the treads";
        if (variant == "default") {
            EXPECT_GT(factory, 0) << "welded parts make shop assemblies";
        } else {
            EXPECT_EQ(factory, 0) << "without welds nothing is joined in the shop";
        }
        // Every part mark but the treads' own pieces (the tread stands as one element) is some element's tag.
        for (const auto& row : cut.Parts())
            if (row.at("role") != "treadplate" && row.at("role") != "sleeve") {
                EXPECT_TRUE(tags.count(row.at("mark"))) << row.at("mark");
            }
    }
}

} // namespace
} // namespace fabrication_test
