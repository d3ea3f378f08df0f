// The last error caught by Try, one per thread like the command state.
#include "component/command/OnError.h"

namespace helko {

LastError& Err() {
    thread_local LastError err;
    return err;
}

} // namespace helko
