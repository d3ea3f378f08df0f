// ClBasePlate: the square base plate under the central tube, with its four holes.
#pragma once

#include <cstdint>

namespace helko {

class ClBasePlate {
public:
    std::int32_t lId = 0;
    std::int32_t Generate();
};

} // namespace helko
