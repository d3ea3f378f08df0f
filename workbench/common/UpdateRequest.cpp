// The host's request to regenerate one macro object, as the Update command reads it.
#include "workbench/common/CommonUtils.h"
#include "workbench/faults/FaultPlan.h"

namespace wb {

namespace {

class WbUpdateRequest : public host::UpdateRequest {
public:
    explicit WbUpdateRequest(UpdateRequestData data) : data_(data) {}
    host::ElementId ObjectId() override {
        Fault("UpdateRequest.ObjectId");
        return data_.objectId;
    }
    std::int32_t Mode() override {
        Fault("UpdateRequest.Mode");
        return data_.mode;
    }

private:
    UpdateRequestData data_;
};

} // namespace

std::shared_ptr<host::UpdateRequest> MakeUpdateRequest(const std::shared_ptr<Session>& session) {
    UpdateRequestData data;
    if (session && session->updateRequest) data = *session->updateRequest;
    return std::make_shared<WbUpdateRequest>(data);
}

} // namespace wb
