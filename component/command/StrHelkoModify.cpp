// StrHelkoModify hands its command to the driver StartModify.
#include "component/command/StrHelkoModify.h"

#include "component/command/Start.h"

namespace helko {

Driver StrHelkoModify::driver() const noexcept { return &StartModify; }

} // namespace helko
