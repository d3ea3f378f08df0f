// The railing connection dialog: opened by "More ...", Close discards the edits, OK keeps them, the bolt drives the hole.
#include "dialog_harness.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace helko::test {
namespace {

using RC = ClRailingConnection;

// CommandButton3 is disabled while railing generation is unchecked, so the box is checked before
// the click that opens the railing dialog.
void More() {
    Type("chkGenRailing", "1");
    Ctl<QAbstractButton>("CommandButton3")->click();
}

TEST(RailingDialog, CloseRestoresOkKeeps) {
    TestHost host;
    OpenDialog dialog(host);
    More();
    // The railing dialog takes the place of the staircase dialog on screen.
    ASSERT_TRUE(Railing()->isVisible());
    EXPECT_FALSE(Helko()->isVisible());
    const char* fields[] = {"cboBoltsDiam", "cboBoltsGrade", "txtPlateLength", "txtHolesDiam", "txtBoltParam"};
    std::vector<std::string> opening;
    // The opening texts are recorded so that Close can be checked against them; index 3 is the
    // hole diameter.
    for (const char* f : fields) opening.push_back(TextOf(f, Railing()));

    Type("cboBoltsDiam", "20", Railing());
    Type("cboBoltsGrade", "10.9", Railing());
    Type("txtPlateLength", "180", Railing());
    // The 20 bolt must have changed the hole; otherwise the restore check below would prove
    // nothing.
    ASSERT_NE(TextOf("txtHolesDiam", Railing()), opening[3]);
    Ctl<QAbstractButton>("btnClose", Railing())->click();
    EXPECT_FALSE(Railing()->isVisible());
    EXPECT_TRUE(Helko()->isVisible());
    for (std::size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(TextOf(fields[i], Railing()), opening[i]) << fields[i];
    // Close restores the bolt object's diameter and grade as well as the texts shown.
    EXPECT_DOUBLE_EQ(State().objRailingConn->railingBolts->Diameter(), std::stod(opening[0]));
    EXPECT_EQ(State().objRailingConn->railingBolts->Grade(), opening[1]);

    More();
    Type("txtPlateLength", "180", Railing());
    Ctl<QAbstractButton>("btnOK", Railing())->click();
    EXPECT_DOUBLE_EQ(State().objRailingConn->ctPlateLength->Number(), 180);
    // Opening the dialog again shows 180, so a value kept by OK survives the next opening.
    More();
    EXPECT_EQ(TextOf("txtPlateLength", Railing()), "180");
}

// A 20 mm bolt: the hole takes the catalogue's hole and can no longer be set below the bolt.
TEST(RailingDialog, BoltDiameterDrivesTheHole) {
    TestHost host;
    OpenDialog dialog(host);
    More();
    Type("cboBoltsDiam", "20", Railing());
    auto& conn = *State().objRailingConn;
    // The expected hole comes from the same catalogue lookup with the current unit system, so no
    // number is fixed in the test.
    const double hole = conn.railingBolts->HoleDiameter(20, State().vMeasurement);
    EXPECT_GT(hole, 20);
    EXPECT_DOUBLE_EQ(conn.ctHolesDiam->Number(), hole);
    // A 19 hole is smaller than the 20 bolt and is rejected, while 20 is accepted, so a hole equal
    // to the bolt is allowed.
    Type("txtHolesDiam", "19", Railing());
    EXPECT_FALSE(conn.ctHolesDiam->IsValid(false));
    Type("txtHolesDiam", "20", Railing());
    EXPECT_TRUE(conn.ctHolesDiam->IsValid(false));
}

} // namespace
} // namespace helko::test
