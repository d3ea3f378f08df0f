// The step loop at the largest step count the dialog accepts: it ends, with one step placed per count.
#include "model_harness.h"

#include "workbench/faults/FaultPlan.h"

#include <gtest/gtest.h>

namespace helko::test {
namespace {

// Every step creation fails, so the loop runs its full length without building 32767 solids' records.
TEST(StepLoop, TheLargestStepCountEndsAfterEveryStep) {
    TestHost host;
    ManualCommand cmd(host);
    StairSpec spec;
    spec.tweak = [](ClHelko& h) { h.ctStepNumber->Integer(32767); };
    wb::FaultPlan::Instance().Load("ModelServer.CreateUserObject:*");
    cmd.Generate(spec);
    const auto placed = wb::FaultPlan::Instance().Calls("ModelServer.CreateUserObject");
    wb::FaultPlan::Instance().Clear();
    EXPECT_EQ(placed, 32767);
}

} // namespace
} // namespace helko::test
