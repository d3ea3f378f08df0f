// ClConstrTube: the central tube of the staircase.
#pragma once

#include <cstdint>

namespace helko {

class ClConstrTube {
public:
    std::int32_t lId = 0;  // the last tube created, or the stored tube of a Modify or Update
    std::int32_t Generate();
};

} // namespace helko
