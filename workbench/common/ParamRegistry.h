// Parameters registered under ids, in the order they were registered; shared by the dialog list and the plain set.
#pragma once

#include "component/host/Params.h"

#include <memory>
#include <utility>
#include <vector>

namespace wb {

class ParamRegistry {
public:
    // Registering an id again replaces its parameter in place.
    void Put(std::int16_t id, std::shared_ptr<host::ParamCtrl> param);
    std::vector<std::int16_t> Ids() const;
    // Throws host::HostError when no parameter has the id.
    std::shared_ptr<host::ParamCtrl> Item(std::int16_t id) const;
    const std::vector<std::pair<std::int16_t, std::shared_ptr<host::ParamCtrl>>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::int16_t, std::shared_ptr<host::ParamCtrl>>> entries_;
};

} // namespace wb
