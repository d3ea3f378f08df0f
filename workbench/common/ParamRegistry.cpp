// Id-keyed parameter registry in registration order.
#include "workbench/common/ParamRegistry.h"

#include "component/host/HostError.h"

#include <string>

namespace wb {

void ParamRegistry::Put(std::int16_t id, std::shared_ptr<host::ParamCtrl> param) {
    for (auto& entry : entries_) {
        if (entry.first == id) {
            entry.second = std::move(param);
            return;
        }
    }
    entries_.emplace_back(id, std::move(param));
}

std::vector<std::int16_t> ParamRegistry::Ids() const {
    std::vector<std::int16_t> ids;
    ids.reserve(entries_.size());
    for (const auto& entry : entries_) ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<host::ParamCtrl> ParamRegistry::Item(std::int16_t id) const {
    for (const auto& entry : entries_)
        if (entry.first == id) return entry.second;
    throw host::HostError(host::errNotFound, "No parameter with id " + std::to_string(id));
}

} // namespace wb
