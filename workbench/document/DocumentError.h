// The one error a document raises: a file that cannot be created, opened or read, in one line.
#pragma once

#include <stdexcept>
#include <string>

namespace wb {

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new document's name is taken already (another program may just have made it).
class DocumentExists : public DocumentError {
public:
    using DocumentError::DocumentError;
};

// The one wording for a new document's name that is taken.
inline std::string AlreadyExistsText(const std::string& file) {
    return file + ": already exists; a new document never replaces a file";
}

// The disk (or the user's quota) is full: nothing was written, and the file is as it was.
class DiskFull : public DocumentError {
public:
    using DocumentError::DocumentError;
};

// The document is not there (any more): its maker may have removed it while this program waited for its turn.
class DocumentMissing : public DocumentError {
public:
    using DocumentError::DocumentError;
};

} // namespace wb
