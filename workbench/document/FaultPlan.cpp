// Fault plan: the counting and the parsing of plan entries.
#include "workbench/document/FaultPlan.h"

#include "component/host/HostError.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace wb {

FaultPlan& FaultPlan::Instance() {
    static FaultPlan plan;
    return plan;
}

FaultPlan::FaultPlan() {
    if (const char* env = std::getenv("HELKO_FAULTS")) Load(env);
}

void FaultPlan::Load(const std::string& spec) {
    std::lock_guard lock(mutex_);
    failAt_.clear();
    failAlways_.clear();
    calls_.clear();
    std::istringstream in(spec);
    std::string entry;
    while (std::getline(in, entry, ',')) {
        if (entry.empty()) continue;
        const auto colon = entry.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw std::invalid_argument("fault plan entry '" + entry + "' is not Object.Operation:N");
        const std::string op = entry.substr(0, colon);
        const std::string n = entry.substr(colon + 1);
        if (n == "*") {
            failAlways_.insert(op);
            continue;
        }
        char* end = nullptr;
        const long long nth = std::strtoll(n.c_str(), &end, 10);
        if (end == n.c_str() || *end != '\0' || nth < 1)
            throw std::invalid_argument("fault plan entry '" + entry + "' needs a call number of 1 or more");
        failAt_[op].insert(nth);
    }
}

void FaultPlan::FailOn(const std::string& operation, std::int64_t nthCall) {
    std::lock_guard lock(mutex_);
    if (nthCall <= 0)
        failAlways_.insert(operation);
    else
        failAt_[operation].insert(nthCall);
}

void FaultPlan::Clear() {
    std::lock_guard lock(mutex_);
    failAt_.clear();
    failAlways_.clear();
    calls_.clear();
}

void FaultPlan::Check(const char* operation) {
    std::lock_guard lock(mutex_);
    const std::string_view op(operation);
    auto counted = calls_.find(op);
    if (counted == calls_.end()) counted = calls_.emplace(std::string(op), 0).first;
    const std::int64_t n = ++counted->second;
    const auto planned = failAt_.find(op);
    const bool fail = failAlways_.find(op) != failAlways_.end() ||
                      (planned != failAt_.end() && planned->second.count(n) > 0);
    if (fail)
        throw host::HostError(host::errFaultPlan,
                              std::string(op) + " failed (fault plan, call " + std::to_string(n) + ")");
}

std::int64_t FaultPlan::Calls(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    const auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
}

} // namespace wb
