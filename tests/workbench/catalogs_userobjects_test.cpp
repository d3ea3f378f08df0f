// The step database service over the shipped step databases: listing, opening, object names, definitions, errors.
#include "component/host/HostError.h"
#include "workbench/catalogs/UserObjects.h"
#include "workbench/faults/FaultPlan.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns a list Variant into its items' texts, keeping their order.
std::vector<std::string> Texts(const host::Variant& list) {
    std::vector<std::string> out;
    for (const auto& v : list.List()) out.push_back(v.ToText());
    return out;
}

// The FaultPlan is a process-wide instance, so it is cleared on both sides of each test to keep a
// planned failure from reaching other tests. services_ is built anew with each fixture, from
// freshly loaded catalogs.
class StepDatabaseService : public ::testing::Test {
protected:
    void SetUp() override { wb::FaultPlan::Instance().Clear(); }
    void TearDown() override { wb::FaultPlan::Instance().Clear(); }

    // Every call asks the service for a new database object, and a planned fault on NewDatabase
    // makes it throw.
    std::shared_ptr<host::UserObjectDatabase> NewDb() { return services_->NewDatabase(); }

    std::shared_ptr<host::UserObjectServices> services_ =
        wb::MakeUserObjectServices(wb::Catalogs::Load(HELKO_DATA_DIR));
};

TEST_F(StepDatabaseService, ListsTheFilesOfACategory) {
    auto db = NewDb();
    EXPECT_EQ(Texts(db->ListDatabases("Helko", -1)),
              (std::vector<std::string>{"HelkoCheckerPlate.hdb", "HelkoCheckerPlateInch.hdb", "HelkoGrating.hdb"}));
    // A category with no databases gives an empty list, not an error.
    const host::Variant none = db->ListDatabases("Ladders", -1);
    ASSERT_TRUE(none.IsList());
    EXPECT_TRUE(none.List().empty());
}

TEST_F(StepDatabaseService, OpensByFileOrByDatabaseName) {
    auto db = NewDb();
    // Open accepts either the file name or the database name, and both reach the same database.
    for (const char* key : {"HelkoGrating.hdb", "HELKO_GRATING_MM"}) {
        SCOPED_TRACE(key);
        db->Open(key);
        // caption and description agree, so the dialog and the generation pick the same database
        EXPECT_EQ(db->Description(), "Grating treads (mm)");
        EXPECT_EQ(db->Caption(), "Grating treads (mm)");
        EXPECT_EQ(db->Name(), "HELKO_GRATING_MM");
        // The names are not sorted as text: "GR 1000 / 22.5" comes after "GR 900 / 25.7".
        EXPECT_EQ(Texts(db->ObjectNames()),
                  (std::vector<std::string>{"GR 600 / 30", "GR 750 / 30", "GR 900 / 25.7", "GR 1000 / 22.5"}));
    }
}

TEST_F(StepDatabaseService, SelectedObjectGivesRadiusUnitsAndParams) {
    struct Case {
        const char *file, *object;
        double radius;
        std::int32_t units;
        const char *paramName, *paramValue;
    };
    const Case cases[] = {
        {"HelkoGrating.hdb", "GR 750 / 30", 750, 1, " A ", "30,0"},
        {"HelkoCheckerPlate.hdb", "CP 800 / 22.5", 800, 1, "a", "22,5"},
        {"HelkoCheckerPlateInch.hdb", "CP 40in / 22.5", 40, 0, "a", "22,5"},
    };
    auto db = NewDb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        db->Open(c.file);
        db->SelectObject(c.object);
        const auto def = db->SelectedObject();
        EXPECT_EQ(def->Radius(), c.radius);
        EXPECT_EQ(def->Units(), c.units);
        const auto params = def->Params();
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0]->Name(), c.paramName);
        EXPECT_EQ(params[0]->Value(), host::Variant(c.paramValue));  // the text as written, not a number
    }
}

TEST_F(StepDatabaseService, FailuresAreHostErrors) {
    auto db = NewDb();
    // Returns the HostError number, or 0 when the call does not throw; other exception types pass
    // through.
    const auto number = [](const std::function<void()>& f) -> std::int32_t {
        try {
            f();
        } catch (const host::HostError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { db->Description(); }), host::errObjectNotSet);  // nothing open yet
    EXPECT_EQ(number([&] { db->ObjectNames(); }), host::errObjectNotSet);
    EXPECT_EQ(number([&] { db->Open("Missing.hdb"); }), host::errNotFound);
    db->Open("HelkoCheckerPlate.hdb");
    // A path that leaves the step folder is treated like a missing file.
    EXPECT_EQ(number([&] { db->Open("../HelkoGrating.hdb"); }), host::errNotFound);
    EXPECT_EQ(db->Name(), "HELKO_CHECKER_MM");  // a failed open keeps the open database
    EXPECT_EQ(number([&] { db->SelectedObject(); }), host::errObjectNotSet);
    // Only objects of the open database can be selected.
    EXPECT_EQ(number([&] { db->SelectObject("GR 600 / 30"); }), host::errNotFound);  // of another database
    db->SelectObject("CP 900 / 22.5");
    db->Open("HelkoGrating.hdb");
    EXPECT_EQ(number([&] { db->SelectedObject(); }), host::errObjectNotSet);  // opening drops the selection
}

TEST_F(StepDatabaseService, FaultPlanFailsTheChosenCall) {
    auto db = NewDb();
    // The second Open is the one that fails; the first succeeds normally.
    wb::FaultPlan::Instance().FailOn("UserObjectDatabase.Open", 2);
    db->Open("HelkoGrating.hdb");
    try {
        db->Open("HelkoCheckerPlate.hdb");
        ADD_FAILURE() << "second Open succeeded";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.Number(), host::errFaultPlan);
    }
    // The failed Open left the previously open database in place, and the Open after it succeeds
    // again.
    EXPECT_EQ(db->Name(), "HELKO_GRATING_MM");
    db->Open("HelkoCheckerPlate.hdb");
    EXPECT_EQ(db->Name(), "HELKO_CHECKER_MM");

    // With a count of 0, the very next NewDatabase call throws.
    wb::FaultPlan::Instance().FailOn("UserObjectServices.NewDatabase", 0);
    EXPECT_THROW(services_->NewDatabase(), host::HostError);
}

} // namespace
