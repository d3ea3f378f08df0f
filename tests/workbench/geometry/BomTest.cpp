// The bill of materials of a generated staircase says what its solids are: masses, cut lengths, weld lengths.
#include "GeneratedStaircases.h"
#include "GeometryFixture.h"

#include "workbench/records/CatalogLookup.h"
#include "workbench/records/ElementKinds.h"
#include "workbench/exchange/bom/BomWriter.h"
#include "workbench/solids/Quantities.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "SolidMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

namespace {

using namespace wb::geometry;

using geometry_fixture::Volume;

std::map<int, std::vector<std::string>> ElementRows(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    std::map<int, std::vector<std::string>> rows;
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> cells;
        std::istringstream l(line);
        std::string cell;
        while (std::getline(l, cell, ',')) cells.push_back(cell);
        if (line.back() == ',') cells.emplace_back();
        rows[std::stoi(cells[0])] = cells;
    }
    return rows;
}

TEST(BomTest, RowsAgreeWithTheBuiltSolids) {
    const wb::Catalogs catalogs = geometry_fixture::Catalogs();
    std::ostringstream messages, csv;
    const auto model = BuildModelSolids(geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed("default")),
                                        catalogs, messages);
    WriteBom(model, catalogs, csv, messages);
    EXPECT_EQ(messages.str(), "");
    const auto rows = ElementRows(csv.str());
    ASSERT_EQ(rows.size(), model.solids.size());

    int rails = 0, railWelds = 0, plates = 0;
    for (const ElementSolid& s : model.solids) {
        SCOPED_TRACE(s.name);
        const auto& row = rows.at(s.id);
        const ElementRecord& e = model.RecordOf(s);
        const double mass = Volume(s.shape) * 1e-9 * DensityOf(catalogs, MaterialOf(e));
        EXPECT_NEAR(std::stod(row[7]), mass, std::max(0.01 * mass, 0.005));

        if (s.kind == "lowerrail" || s.kind == "middlerail") {
            ++rails;
            // Axis to axis less, at each post, the reach of the saddle's tips: where the rail's flanks (16.85 from
            // its axis) meet the post's outline (24.15 and the fit's clearance).
            const double nominal = HelixLength(std::get<HelixRecord>(e.data));
            const double tip = std::sqrt(std::pow(48.3 / 2 + 0.09, 2) - std::pow(33.7 / 2, 2));
            EXPECT_NEAR(std::stod(row[5]), nominal - static_cast<double>(e.fits.size()) * tip, 0.5);
        }
        if (const auto* w = std::get_if<WeldRecord>(&e.data); w && (w->kind == -9 || w->kind == -10)) {
            ++railWelds;
            // Round the 33.7 rail where it meets the post, a little longer than its circumference for the slope.
            const double length = std::stod(row[5]);
            EXPECT_GT(length, std::numbers::pi * 33.7);
            EXPECT_LT(length, 1.4 * std::numbers::pi * 33.7);
        }
        if (const auto* p = std::get_if<PlateRecord>(&e.data); p && p->kind == -6) {
            ++plates;
            const double hole = 18;  // clearance of the M16 the connection bolts are
            EXPECT_NEAR(std::stod(row[7]), (p->width * p->height - 2 * std::numbers::pi * hole * hole / 4) * p->thickness * 1e-9 * 7850,
                        0.005);
        }
    }
    EXPECT_GE(rails, 10);
    EXPECT_GT(railWelds, rails);  // end segments meet one post, the others two
    EXPECT_GT(plates, 2);
}

} // namespace
