// The module's exported entry points: the host's factory, and the creatable objects by ProgID.
#include "component/host/Module.h"

#include "component/access/ClHelko_Access.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/command/StrHelkoCreate.h"
#include "component/command/StrHelkoModify.h"
#include "component/command/StrHelkoUpdate.h"

#include <cstring>

extern "C" {

// The host passes its factory by pointer, and a null pointer clears the registered factory.
// Anything thrown is recorded in the thread's last error rather than crossing the C boundary.
__attribute__((visibility("default"))) void StrHelko4_RegisterHost(
    const std::shared_ptr<host::HostFactory>* factory) noexcept {
    try {
        helko::SetHostFactory(factory ? *factory : nullptr);
    } catch (...) {
        helko::RecordCurrentException();
    }
}

__attribute__((visibility("default"))) int StrHelko4_CreateObject(const char* progId,
                                                                   std::shared_ptr<host::Dispatch>* object) noexcept {
    // Return codes: 0 for a created object, 1 for a null argument, 2 for an unknown ProgID and 3
    // when construction threw.
    if (!progId || !object) return 1;
    try {
        // The pointer is cleared first, so an unknown ProgID (code 2) leaves the caller holding
        // nothing rather than an older object.
        object->reset();
        if (std::strcmp(progId, "StrHelko4.StrHelkoCreate") == 0)
            *object = std::make_shared<helko::StrHelkoCreate>();
        else if (std::strcmp(progId, "StrHelko4.StrHelkoModify") == 0)
            *object = std::make_shared<helko::StrHelkoModify>();
        else if (std::strcmp(progId, "StrHelko4.StrHelkoUpdate") == 0)
            *object = std::make_shared<helko::StrHelkoUpdate>();
        else if (std::strcmp(progId, "StrHelko4.ClHelko_Access") == 0)
            *object = std::make_shared<helko::ClHelko_Access>();
        else
            return 2;
        return 0;
    } catch (...) {
        helko::RecordCurrentException();
        // A construction that threw also leaves the caller's pointer empty alongside code 3.
        if (object) object->reset();
        return 3;
    }
}

} // extern "C"
