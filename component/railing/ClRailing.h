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

    // Read-only views of the last generation's layout, for checks outside the generation.
    double PostRadius() const { return dPostRad; }
    double HandrailLevel() const { return dHandrailLev; }
    const std::vector<RailSegment>& Segments() const { return arrSegments; }

private:
    void GenerateHandrail();
    void LayoutPosts();
    std::vector<bool> GetPostFlags();
    void CreatePosts(const std::string& profile, const std::vector<host::Point>& P, const host::Vector& up,
                     const std::vector<host::Vector>& V, double L, std::int32_t kind);
    void GenerateLowerRail();
    void GenerateMiddleRails();
    void FillSegments(double lift);
    void CreateRailSegments(std::int16_t bLower, const std::string& profile, const std::string& family,
                            std::vector<std::int32_t>& ids, std::int32_t kind);
    void FitPostsToHandrail();
    void WeldPostsToHandrail();
    void FitLowerRailToPosts();
    void WeldLowerRailToPosts();
    void FitMiddleRailsToPosts();
    void WeldMiddleRailsToPosts();
    void FitRailToPosts(const std::vector<std::int32_t>& ids, std::size_t offset, std::int32_t endFlag);
    void WeldRailToPosts(const std::vector<std::int32_t>& ids, std::size_t offset, std::int32_t code);
    double SumDistsFromTop(const std::shared_ptr<host::ParamCtrl>& list, std::int16_t p);
    double SumDistsFromBottom(const std::shared_ptr<host::ParamCtrl>& list, std::int16_t p);
    bool HasMiddleRails();
    bool LowerRailFits();
    std::int16_t LastMiddleRailIndex();

    std::vector<std::int32_t> arrIdPosts;
    std::vector<std::int32_t> arrIdLowerRail;
    std::vector<std::int32_t> arrIdMiddleRails;
    double dHandrailLev = 0;
    std::vector<host::Point> vInsPosts;
    std::vector<host::Vector> vVecPosts;
    std::vector<RailSegment> arrSegments;
    double dPostRad = 0;
    std::shared_ptr<host::LocalCS> csRailing;
    // Step index of every post and the layout's angle per step (degrees), for the rail ends and spans.
    std::vector<int> postSteps;
    double dPostStepAngle = 0;
};

} // namespace helko
