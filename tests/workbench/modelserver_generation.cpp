// The pass protocol: a regeneration replaces a staircase's elements in one transaction, keeping ids stable.
#include "modelserver_fixture.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/ModelFactories.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using wbtest::Generate;
using wbtest::MemorySession;

std::vector<host::ElementId> ElementIds(wb::Document& doc, std::optional<host::ElementId> macro = {}) {
    std::vector<host::ElementId> ids;
    for (const auto& e : doc.Elements(macro)) ids.push_back(e.id);
    return ids;
}

class Generation : public ::testing::Test {
protected:
    void TearDown() override { wb::FaultPlan::Instance().Clear(); }
};

TEST_F(Generation, RegenerationReplacesElementsAndKeepsIds) {
    auto session = MemorySession();
    auto& doc = *session->document;
    const auto first = Generate(session, 0, 3);
    const auto before = ElementIds(doc);
    ASSERT_EQ(before.size(), 7u);  // tube, plate, holes, weld, three steps

    auto ids = wb::MakeIdList(session);
    ASSERT_EQ(ids->Load(first.macro, 11), 5);  // recorded: tube, plate, steps
    EXPECT_EQ(ids->Item(1), first.tube);       // the first recorded element is the central tube
    EXPECT_EQ(ids->Item(2), first.plate);
    EXPECT_THROW(ids->Item(0), host::HostError);
    EXPECT_THROW(ids->Item(6), host::HostError);

    // Same shape again (Apply twice): same macro object, same ids, one staircase.
    const auto second = Generate(session, first.macro, 3);
    EXPECT_EQ(second.tube, first.tube);
    EXPECT_EQ(second.steps, first.steps);
    EXPECT_EQ(ElementIds(doc), before);
    EXPECT_EQ(doc.MacroObjects().size(), 1u);
    // A regenerated element starts from its new arguments: changes of the old one are gone.
    EXPECT_EQ(doc.Element(second.tube)->changes.size(), 1u);       // SetFamily once, not twice
    EXPECT_EQ(doc.Element(second.plate)->changes.size(), 1u);      // AddHoles once

    // Fewer steps: the leftover old element is deleted, the recorded list shrinks.
    const auto third = Generate(session, first.macro, 2);
    EXPECT_EQ(ElementIds(doc).size(), 6u);
    EXPECT_EQ(ids->Load(first.macro, 11), 4);
    EXPECT_FALSE(doc.IsElement(first.steps[2]));
    // More steps again: the new one gets a fresh id.
    const auto fourth = Generate(session, first.macro, 3);
    EXPECT_EQ(ElementIds(doc).size(), 7u);
    EXPECT_NE(fourth.steps[2], first.steps[2]);
    EXPECT_EQ(session->generationsFinished, 4);
}

// A regeneration asked for a macro object the document does not hold: the passes end and nothing is kept.
TEST_F(Generation, UnknownMacroObjectEndsThePassesAndKeepsNothing) {
    auto session = MemorySession();
    auto& doc = *session->document;
    auto server = wb::MakeModelServer(session);
    auto ids = wb::MakeIdList(session);
    server->UseIdList(ids);
    EXPECT_THROW(ids->Load(4242, 11), host::HostError);
    int passes = 0;
    do {
        ++passes;
        EXPECT_THROW(ids->BeginPass(4242), host::HostError);
        // The component goes on after the failure and may still create elements.
        server->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000, 0, "S235JR", 1);
    } while (server->AnotherPass() != 0 && passes < 5);
    EXPECT_EQ(passes, 1);
    ids->Finish();
    EXPECT_TRUE(doc.Elements().empty());
    EXPECT_EQ(session->generationsFinished, 0);
}

TEST_F(Generation, ExtraPassesLeaveOnePassOfElements) {
    auto session = MemorySession();
    session->passesPerGeneration = 3;
    const auto g = Generate(session, 0, 2);
    EXPECT_EQ(ElementIds(*session->document).size(), 6u);
    EXPECT_EQ(session->document->RecordedElements(g.macro).size(), 4u);
}

TEST_F(Generation, ListReleasedWithoutFinishUndoesTheGeneration) {
    auto session = MemorySession();
    auto& doc = *session->document;
    const auto g = Generate(session, 0, 3);
    const auto before = doc.Elements();
    {
        std::shared_ptr<host::IdList> open;
        Generate(session, g.macro, 1, false, &open);
        EXPECT_EQ(doc.RecordedElements(g.macro).size(), 3u);  // the new pass, seen inside the generation
    }
    const auto after = doc.Elements();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].args, before[i].args);
        EXPECT_EQ(after[i].changes, before[i].changes);
    }
    EXPECT_EQ(doc.RecordedElements(g.macro).size(), 5u);
    EXPECT_EQ(session->generationsFinished, 1);
}

TEST_F(Generation, FailedFinishKeepsThePreviousStaircase) {
    auto session = MemorySession();
    const auto g = Generate(session, 0, 3);
    wb::FaultPlan::Instance().FailOn("IdList.Finish", 0);
    EXPECT_THROW(Generate(session, g.macro, 1), host::HostError);
    EXPECT_EQ(ElementIds(*session->document).size(), 7u);
}

TEST_F(Generation, FaultPlanFailsTheChosenCallAndCreatesNothing) {
    auto session = MemorySession();
    auto ms = wb::MakeModelServer(session);
    wb::FaultPlan::Instance().Load("ModelServer.CreateMember:2");
    EXPECT_NE(ms->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 100, 0, "", 1), 0);
    try {
        ms->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 100, 0, "", 1);
        FAIL() << "the second call should fail";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.Number(), host::errFaultPlan);
    }
    EXPECT_NE(ms->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 100, 0, "", 1), 0);
    EXPECT_EQ(session->document->Elements().size(), 2u);
    EXPECT_EQ(wb::FaultPlan::Instance().Calls("ModelServer.CreateMember"), 3);
}

TEST_F(Generation, ProcessDyingMidGenerationLeavesPreviousStaircase) {
    wbtest::TempFolder tmp;
    const auto file = tmp / "crash.helko";
    host::ElementId macro = 0;
    nlohmann::json before;
    {
        auto session = wbtest::MakeSession(wb::Document::Create(file, wb::UnitSystem::Metric, wbtest::SmallCatalogs()));
        macro = Generate(session, 0, 3).macro;
        for (const auto& e : session->document->Elements()) before.push_back({e.id, e.op, e.args, e.changes});
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 1;
        try {
            auto session = wbtest::MakeSession(wb::Document::Open(file));
            std::shared_ptr<host::IdList> open;
            Generate(session, macro, 8, false, &open);
            code = session->document->Elements().size() == 12 ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);  // dies with the generation open: no destructor, no rollback, no commit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not run its generation";

    auto doc = wb::Document::Open(file);
    nlohmann::json after;
    for (const auto& e : doc->Elements()) after.push_back({e.id, e.op, e.args, e.changes});
    EXPECT_EQ(after, before);
    EXPECT_EQ(doc->RecordedElements(macro).size(), 5u);
    EXPECT_EQ(doc->StoredParam(macro, 1), host::Variant(3));
}

} // namespace
