// ClRailing: posts on a circle outside the steps, the helical handrail, lower and middle rails, their fits and welds.
#pragma once

#include "component/host/Host.h"

#include <memory>
#include <vector>

namespace helko {

struct RailSegment {
    host::Point vStart{};
    double dAngle = 0;
    host::Vector vAxis{};
    host::Point vCenter{};
    double dRise = 0;
};

class ClRailing {
public:
    ClRailing();
    ~ClRailing();

    std::int32_t lIdHandrail = 0;
    std::vector<bool> arrOfNum;  // post flags, index = step index

    void Generate();
    void IniVect(host::Variant& v);
    std::int32_t GetIdRail(std::int16_t bLower, std::int16_t idx);
    std::int32_t GetIdPost(std::int16_t idx);
    std::int16_t GetNumOfPosts();
    host::OptPoint GetInsPost(std::int16_t idx);
    host::OptPoint GetVecPost(std::int16_t idx);

private:
    // Implementation details belong to the railing; members are declared where they are built.
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace helko
