// The common utilities of a command: binding to the hosts, readiness, update request, new objects, dialog position.
#include "params_test_support.h"

#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/document/Document.h"
#include "workbench/faults/FaultPlan.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using host::HostError;

// Each test gets a fresh TestSession and a utilities object bound to it through the host factory.
class CommonUtilsTest : public ::testing::Test {
protected:
    wbtest::TestSession ts;
    std::shared_ptr<host::CommonUtils> utils = wb::MakeHostFactory(ts.session)->NewCommonUtils();
};

TEST_F(CommonUtilsTest, DialogPositionIsRememberedPerUser) {
    // The values are preset so the test can see whether LoadDialogPos writes them when nothing is
    // stored.
    double left = -1, top = -1;
    bool found = true;
    utils->LoadDialogPos(left, top, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(left, -1);  // untouched the first time

    utils->SaveDialogPos(312.5, 140);
    // A second utilities object on the same session finds the saved position, so it is kept in the
    // session's settings folder, not in the object.
    auto later = wb::MakeHostFactory(ts.session)->NewCommonUtils();
    later->LoadDialogPos(left, top, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(left, 312.5);
    EXPECT_EQ(top, 140);

    // Truncated JSON in that file: loading reports nothing found and posts exactly one message.
    std::ofstream(ts.dir / "dialog-position.json") << "{\"left\": 1";
    later->LoadDialogPos(left, top, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(ts.messages.size(), 1u);

    // Loading and saving take different paths here: one quietly finds nothing, the other throws
    // HostError.
    ts.session->configDir.clear();  // no settings folder: nothing found, saving fails visibly
    later->LoadDialogPos(left, top, found);
    EXPECT_FALSE(found);
    EXPECT_THROW(later->SaveDialogPos(1, 2), HostError);
}

TEST_F(CommonUtilsTest, UpdateRequestReadinessAndSettings) {
    // A session with no update request gives object id 0.
    EXPECT_EQ(utils->UpdateRequest()->ObjectId(), 0);
    ts.session->updateRequest = wb::UpdateRequestData{42, 1};
    auto request = utils->UpdateRequest();
    EXPECT_EQ(request->ObjectId(), 42);
    EXPECT_EQ(request->Mode(), 1);

    EXPECT_FALSE(utils->IsReady()) << "no document is open";
    EXPECT_TRUE(utils->WeldsWanted());
    ts.session->weldsWanted = false;
    EXPECT_FALSE(utils->WeldsWanted());

    // ok starts true so the test sees Init clear it when given null arguments.
    bool ok = true;
    utils->Init(nullptr, nullptr, ok);
    EXPECT_FALSE(ok);

    // Without a session every call is a host failure, not a crash.
    auto orphan = wb::MakeHostFactory(nullptr)->NewCommonUtils();
    EXPECT_THROW(orphan->IsReady(), HostError);
}

TEST_F(CommonUtilsTest, NewObjectsAreFreshEachTime) {
    // A gate starts open; Open(false) closes only this gate, as the fresh gate below shows.
    auto gate = utils->EventGate();
    EXPECT_TRUE(gate->Open());
    gate->Open(false);
    EXPECT_FALSE(gate->Open());
    EXPECT_TRUE(utils->EventGate()->Open()) << "each dialog gets its own gate";

    // Two calls give two distinct objects, and new lists and sets start with no ids.
    auto a = utils->NewParam();
    auto b = utils->NewParam();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(utils->NewParamList()->Ids().empty());
    EXPECT_TRUE(utils->NewParamSet()->Ids().empty());
    EXPECT_TRUE(utils->NewDefaultsServer());

    // FaultPlan is a single instance shared by later tests, so the plan is cleared straight after
    // the throw is seen.
    wb::FaultPlan::Instance().Load("CommonUtils.NewParam:*");
    EXPECT_THROW(utils->NewParam(), HostError);
    wb::FaultPlan::Instance().Clear();
}

TEST_F(CommonUtilsTest, AsksTheOpenDocument) {
    EXPECT_THROW(utils->IsModelObject(1), HostError) << "no document is open";
    // A document alone is not enough for readiness; loading a circular hollow section profile
    // below makes it ready.
    auto doc = wb::Document::CreateInMemory(wb::UnitSystem::Metric);
    ts.session->document = doc;
    EXPECT_FALSE(utils->IsReady()) << "no circular hollow section for tube, posts and rails";
    wb::Profile tube;
    tube.name = "CHS 88.9x4.0";
    tube.kind = 36;
    doc->LoadProfile(tube);
    EXPECT_TRUE(utils->IsReady());
    // The session's ready flag can still turn readiness off with the profile present.
    ts.session->ready = false;
    EXPECT_FALSE(utils->IsReady());

    // Only the created macro's id counts as a model object; an unknown id and 0 do not.
    const host::ElementId macro = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    EXPECT_TRUE(utils->IsModelObject(macro));
    EXPECT_FALSE(utils->IsModelObject(macro + 1000));
    EXPECT_FALSE(utils->IsModelObject(0));

    // EndCommand closes the command left open in the document; a second call finds none and must
    // not throw.
    doc->BeginCommand();
    utils->EndCommand();
    EXPECT_FALSE(doc->OpenCommand().has_value());
    EXPECT_NO_THROW(utils->EndCommand()) << "a second end changes nothing";

    // The shared services exist once per utilities object.
    auto server = utils->ModelServer();
    ASSERT_TRUE(server);
    EXPECT_EQ(utils->ModelServer(), server);
    EXPECT_EQ(utils->GeomUtils(), utils->GeomUtils());
    // A different utilities object on the same session gets a server of its own.
    EXPECT_NE(wb::MakeHostFactory(ts.session)->NewCommonUtils()->ModelServer(), server);
}

} // namespace
