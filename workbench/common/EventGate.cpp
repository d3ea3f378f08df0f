// The open / closed flag a dialog shares with the template manager; it starts open.
#include "component/host/Params.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"

namespace wb {

namespace {

class WbEventGate : public host::EventGate {
public:
    bool Open() override {
        Fault("EventGate.Open");
        return open_;
    }
    void Open(bool open) override {
        Fault("EventGate.Open");
        open_ = open;
    }

private:
    bool open_ = true;
};

} // namespace

std::shared_ptr<host::EventGate> MakeEventGate() { return std::make_shared<WbEventGate>(); }

} // namespace wb
