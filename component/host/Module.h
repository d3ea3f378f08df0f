// The loadable module's two exported entry points: register the host's factory, create an object by ProgID.
#pragma once

#include "CommonUtils.h"
#include "Macro.h"

#include <memory>

#define STRHELKO4_REGISTER_HOST "StrHelko4_RegisterHost"
#define STRHELKO4_CREATE_OBJECT "StrHelko4_CreateObject"

extern "C" {
// The module keeps the factory until it is replaced; passing nullptr forgets it.
using StrHelko4RegisterHostFn = void (*)(const std::shared_ptr<host::HostFactory>* factory) noexcept;
// Answers 0 and fills *object, or answers non-zero (unknown ProgID, creation failed) and leaves it empty.
using StrHelko4CreateObjectFn = int (*)(const char* progId, std::shared_ptr<host::Dispatch>* object) noexcept;
}

namespace host {
inline constexpr const char* kTypeLibrary = "StrHelko4";
}
