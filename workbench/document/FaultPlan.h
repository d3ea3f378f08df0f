// Makes chosen host operations fail on their n-th call, so tests can prove the continue-on-error paths.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace wb {

// Operations are named "Object.Operation" as in the host contract, e.g. "ModelServer.CreateMember".
// A plan entry "ModelServer.CreateMember:3" fails the third call; "...:*" fails every call.
class FaultPlan {
public:
    static FaultPlan& Instance();

    // Replaces the plan by a comma-separated list of entries (the HELKO_FAULTS environment variable uses it too).
    void Load(const std::string& spec);
    void FailOn(const std::string& operation, std::int64_t nthCall);  // 0 = every call
    void Clear();

    // Counts the call; throws host::HostError when the plan says this call fails.
    void Check(const char* operation);
    std::int64_t Calls(const std::string& operation) const;

private:
    FaultPlan();
    mutable std::mutex mutex_;
    // Looked up by the operation's name as given, without building a string on every host call.
    std::map<std::string, std::set<std::int64_t>, std::less<>> failAt_;
    std::set<std::string, std::less<>> failAlways_;
    std::map<std::string, std::int64_t, std::less<>> calls_;
};

// One line at the start of every host operation of the workbench.
inline void Fault(const char* operation) { FaultPlan::Instance().Check(operation); }

} // namespace wb
