// StrHelkoCreate hands its command to the driver StartCreate.
#include "component/command/StrHelkoCreate.h"

#include "component/command/Start.h"

namespace helko {

Driver StrHelkoCreate::driver() const noexcept { return &StartCreate; }

} // namespace helko
