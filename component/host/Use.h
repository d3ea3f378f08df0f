// Calling through an empty reference is a host failure ("object not set"), never a crash.
#pragma once

#include "HostError.h"

#include <memory>

namespace host {

template <class T>
T& Use(const std::shared_ptr<T>& p) {
    if (!p) throw HostError(errObjectNotSet, "Object variable or With block variable not set");
    return *p;
}

} // namespace host
