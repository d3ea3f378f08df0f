// Failure of a host or common-library operation, as the component sees it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace host {

// Error numbers follow the automation conventions the component's messages quote.
enum HostErrorNumber : std::int32_t {
    errOverflow = 6,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errInvalidArgument = 5,
    errNotFound = 1004,
    errHostFailure = 1000,
    errFaultPlan = 1999,
};

class HostError : public std::runtime_error {
public:
    HostError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number), description_(description) {}

    std::int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::string description_;
};

} // namespace host
