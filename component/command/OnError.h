// Continue-on-error: every statement of a component procedure runs through Try, so a failed host call never stops the next one.
#pragma once

#include "component/host/HostError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace helko {

// The last error caught, for the few places that report it (number and description).
struct LastError {
    std::int32_t Number = 0;
    std::string Description;
    void Clear() { Number = 0; Description.clear(); }
};

LastError& Err();  // one per thread, like the command state

// Records what was thrown and swallows it.
inline void RecordCurrentException() noexcept {
    try {
        throw;
    } catch (const host::HostError& e) {
        Err().Number = e.Number();
        Err().Description = e.Description();
    } catch (const std::exception& e) {
        Err().Number = host::errHostFailure;
        Err().Description = e.what();
    } catch (...) {
        Err().Number = host::errHostFailure;
        Err().Description = "Unknown error";
    }
}

// Runs one statement; a failure leaves its result untouched and goes on. Answers false when it failed.
template <class F>
bool Try(F&& statement) noexcept {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (...) {
        RecordCurrentException();
        return false;
    }
}

// A condition that cannot be evaluated counts as true, so the steps it guards still run.
template <class F>
bool TryCondition(F&& condition) noexcept {
    try {
        return static_cast<bool>(std::forward<F>(condition)());
    } catch (...) {
        RecordCurrentException();
        return true;
    }
}

} // namespace helko
