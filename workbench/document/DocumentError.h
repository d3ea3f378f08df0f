// The one error a document raises: a file that cannot be created, opened or read, in one line.
#pragma once

#include <stdexcept>
#include <string>

namespace wb {

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace wb
