// ClRailing: base quantities, post layout, handrail, rail segments, posts and the fits and welds that join them.
#include "component/railing/ClRailing.h"

#include "component/access/ClHelko_Access.h"
#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailingConnection.h"
#include "component/railing/RailLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace helko {

namespace {

using host::Use;

// Shortcuts to the shared state; every access goes through Use.
ClHelko& Helko() { return Use(State().objHelko); }
host::ModelServer& Server() { return Use(State().objModelServer); }

// Division the way the rest of the component fails on it: an error, not an infinity.
double Quotient(double a, double b) {
    if (b == 0.0) throw host::HostError(host::errDivisionByZero, "Division by zero");
    return a / b;
}

double Number(const Param& p) { return Use(p).Number(); }
std::string Text(const Param& p) { return Use(p).Value().ToText(); }

// |A(2)| + |B(2)| of the profile's box.
double ProfileDepth(const std::string& profile) {
    host::Point a{}, b{};
    Server().GetProfileBox(profile, a, b);
    return std::fabs(a[2]) + std::fabs(b[2]);
}

// -1 when the stair turns right, or when the switch cannot be read.
double TurnSense() {
    double s = -1;
    Try([&] { s = Use(Helko().ctDirRight).Value().ToBool() ? -1.0 : 1.0; });
    return s;
}

// The numbers of the rail-distance list; m is the last index (-1 for an empty list).
std::vector<double> SplitDists(const Param& list, std::int16_t& m) {
    std::vector<double> d;
    m = -1;
    host::Variant numbers;
    std::int16_t last = -1;
    if (!Try([&] { Use(list).SplitNumbers(Text(list), numbers, last); })) return d;
    Try([&] {
        for (const auto& v : numbers.List()) d.push_back(v.ToNumber());
    });
    m = static_cast<std::int16_t>(std::min<int>(last, static_cast<int>(d.size()) - 1));
    d.resize(static_cast<std::size_t>(m + 1));
    return d;
}

// Fit settings every railing fit passes through to the model server.
constexpr std::array<double, 11> kFitValues{0.0, -1.0, -1.0, -1.0, -1.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
constexpr double kFitGap = 0.09;

// An index that is negative or past the end gives the none value, so missing ids read as 0 and are
// skipped by callers.
template <class T>
T At(const std::vector<T>& a, std::int64_t i, T none) {
    return i >= 0 && i < static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i)] : none;
}

} // namespace

ClRailing::ClRailing() = default;

ClRailing::~ClRailing() {
    csRailing.reset();
    arrIdPosts.clear();
    arrIdLowerRail.clear();
    arrIdMiddleRails.clear();
    arrSegments.clear();
}

// The handrail must come first because it sets dPostRad and dHandrailLev, which LayoutPosts uses.
// The posts must come before any rail because they fill vInsPosts, vVecPosts, postSteps and
// csRailing for FillSegments. In every part, fits precede welds, and the railing connection is
// generated last.
void ClRailing::Generate() {
    Try([&] { GenerateHandrail(); });
    Try([&] { LayoutPosts(); });
    const bool welds = State().bWithWelds;
    if (welds) {
        Try([&] { FitPostsToHandrail(); });
        Try([&] { WeldPostsToHandrail(); });
    }
    if (TryCondition([&] { return Use(Helko().ctLowerRail).Value().ToBool(); }) &&
        TryCondition([&] { return LowerRailFits(); })) {
        Try([&] { GenerateLowerRail(); });
        if (welds) {
            Try([&] { FitLowerRailToPosts(); });
            Try([&] { WeldLowerRailToPosts(); });
        }
    }
    if (TryCondition([&] { return Use(Helko().ctMiddleRail).Value().ToBool(); }) &&
        TryCondition([&] { return HasMiddleRails(); })) {
        Try([&] { GenerateMiddleRails(); });
        if (welds) {
            Try([&] { FitMiddleRailsToPosts(); });
            Try([&] { WeldMiddleRailsToPosts(); });
        }
    }
    Try([&] { Use(State().objRailingConn).GenerateRailingConn(); });
}

void ClRailing::IniVect(host::Variant& v) { v = host::Variant(std::vector<host::Variant>{0.0, 0.0, 0.0}); }

// A nonzero bLower selects the lower rail ids; zero selects the middle rail ids.
std::int32_t ClRailing::GetIdRail(std::int16_t bLower, std::int16_t idx) {
    return At<std::int32_t>(bLower ? arrIdLowerRail : arrIdMiddleRails, idx, 0);
}

std::int32_t ClRailing::GetIdPost(std::int16_t idx) { return At<std::int32_t>(arrIdPosts, idx, 0); }

// Returns the last post index, which is -1 with no posts, so callers loop with k <=
// GetNumOfPosts().
std::int16_t ClRailing::GetNumOfPosts() { return static_cast<std::int16_t>(static_cast<int>(vInsPosts.size()) - 1); }

host::OptPoint ClRailing::GetInsPost(std::int16_t idx) {
    if (idx < 0 || idx >= static_cast<int>(vInsPosts.size())) return std::nullopt;
    return vInsPosts[static_cast<std::size_t>(idx)];
}

host::OptPoint ClRailing::GetVecPost(std::int16_t idx) {
    if (idx < 0 || idx >= static_cast<int>(vVecPosts.size())) return std::nullopt;
    return vVecPosts[static_cast<std::size_t>(idx)];
}

// Base quantities, then the handrail over all posts.
void ClRailing::GenerateHandrail() {
    lIdHandrail = 0;
    double postHalf = 0, handHalf = 0, alpha = 0;
    Try([&] { postHalf = ProfileDepth(Text(Helko().ctPostsProfile)) / 2; });
    Try([&] {
        // Post radius = step radius + half the post depth + connection plate thickness.
        dPostRad = Number(Helko().ctInfStepRadius) + postHalf + Number(Use(State().objRailingConn).ctPlateThick);
    });
    Try([&] { handHalf = ProfileDepth(Text(Helko().ctHandrailProfile)) / 2; });
    Try([&] {
        // alpha is the helix slope at the post radius: one step's rise over its arc. Example: rise
        // 180, 20° and R 1000 give an arc of about 349 and alpha of about 27.3°.
        alpha = std::atan(
            Quotient(Number(Helko().ctInfStepsLevelDiff), DegToRad(Number(Helko().ctStepsAngleDiff)) * dPostRad));
    });
    // Dividing by cos(alpha) gives the vertical half-height of the sloped profile; half 30 becomes
    // about 33.8 in the example.
    Try([&] { handHalf = Quotient(handHalf, std::cos(alpha)); });
    Try([&] { dHandrailLev = Number(Helko().ctRailingHeight) - handHalf; });

    // A handrail stands on posts: with no step carrying one there is nothing to hold it.
    const auto flags = GetPostFlags();
    // dPostRad and dHandrailLev are set before this return, so LayoutPosts still has them when
    // there is no handrail.
    if (railing::PostSteps(flags).empty()) return;

    double c = 0, sweep = 0, rise = 0;
    host::Point center{}, start{};
    const host::Vector axis{0.0, 0.0, 1.0};
    Try([&] { c = Number(Helko().ctRailingHeight) + Number(Helko().ctInfStepsLevelDiff) - handHalf; });
    Try([&] {
        // c runs along local x, the stair axis, so the helix centre lies on that axis at handrail
        // height.
        center = {c, 0.0, 0.0};
        Use(Helko().VCS).ToModelInPlace(center, false);
    });
    Try([&] {
        const host::Vector vDir = Helko().GetVDir();
        // The start point sits at post radius in the direction of the first step's start edge.
        start = {c, vDir[1] * dPostRad, vDir[2] * dPostRad};
        Use(Helko().VCS).ToModelInPlace(start, false);
    });
    const double s = TurnSense();
    Try([&] {
        // The sweep leaves out one step angle at each end. Example: 360° total and 20° per step
        // give 320°, signed by TurnSense.
        sweep = s * DegToRad(Number(Helko().ctSumTotRotAng) - 2 * Number(Helko().ctStepsAngleDiff));
    });
    // The rise is the total level difference minus one step.
    Try([&] { rise = Number(Helko().ctInfLevelDiff) - Number(Helko().ctInfStepsLevelDiff); });
    if (sweep == 0.0) return;  // a helix without a turn is no handrail
    Try([&] {
        lIdHandrail = Server().CreateHelixMember(start, sweep, axis, center, rise, Text(Helko().ctHandrailProfile),
                                                 0, Text(Helko().ctRailingMat), host::records::kHandrail);
    });
    // A failed creation leaves id 0, and then no family or macro link is set.
    if (lIdHandrail == 0) return;
    Try([&] { Server().SetFamily(lIdHandrail, Text(Helko().ctHandrailFamily)); });
    Try([&] { Server().AddToMacroObject(Helko().lObjId, lIdHandrail); });
}

std::vector<bool> ClRailing::GetPostFlags() {
    // Any value that cannot be read stays 0 before being passed to railing::PostFlags.
    int n = 0, first = 0, every = 0;
    Try([&] { n = Use(Helko().ctStepNumber).Integer(); });
    Try([&] { first = Use(Helko().ctPostsNumStepsFirst).Integer(); });
    Try([&] { every = Use(Helko().ctPostsNumSteps).Integer(); });
    const bool last = TryCondition([&] { return Use(Helko().ctPostLast).Value().ToBool(); });
    return railing::PostFlags(n, first, every, last);
}

// Post flags, the railing's system, the post points and vectors, then the posts.
void ClRailing::LayoutPosts() {
    int n = 0;
    double h = 0, R = dPostRad, delta = 0, drop = 0;
    Try([&] { n = Use(Helko().ctStepNumber).Integer(); });
    // Per step: height H/n and post angle S/(n+1) degrees; the angle is kept in dPostStepAngle for
    // FillSegments.
    Try([&] { h = Quotient(Number(Helko().ctInfLevelDiff), n); });
    Try([&] { delta = Quotient(Number(Helko().ctSumTotRotAng), n + 1); });
    Try([&] {
        auto& conn = Use(State().objRailingConn);
        drop = Number(conn.ctUpperPointOffset) + Number(conn.ctPostExt);
    });
    dPostStepAngle = delta;

    arrOfNum = GetPostFlags();
    postSteps = railing::PostSteps(arrOfNum);

    csRailing.reset();
    Try([&] { csRailing = Use(State().objUtils).NewLocalCS(); });
    // The railing system starts one step height along the stair axis. X is the first step
    // direction and Y is the negated cross product of X and the stair axis.
    host::Point O{h, 0.0, 0.0};
    host::Vector X{}, U{1.0, 0.0, 0.0}, Y{};
    Try([&] { Use(Helko().VCS).ToModelInPlace(O, false); });
    Try([&] {
        X = Helko().GetVDir();
        Use(Helko().VCS).ToModelInPlace(X, true);
    });
    Try([&] { Use(Helko().VCS).ToModelInPlace(U, true); });
    Try([&] {
        const host::Vector c = Use(State().objGeomUtils).Cross(X, U);
        Y = {-c[0], -c[1], -c[2]};
    });
    Try([&] { Use(csRailing).Set(O, X, Y); });

    const double s = TurnSense();
    std::vector<host::Point> P;
    std::vector<host::Vector> V;
    for (int i : postSteps) {
        // A post on step i stands mid-step at (i + 0.5)·delta; with delta = 30°, step 2 gives 75°.
        // Its height is h·i on the railing system's z.
        const double a = DegToRad((i + 0.5) * delta);
        host::Point p{R * std::cos(a), s * R * std::sin(a), h * i};
        host::Vector v{std::cos(a), s * std::sin(a), 0.0};
        Try([&] { Use(csRailing).ToModelInPlace(p, false); });
        Try([&] { Use(csRailing).ToModelInPlace(v, true); });
        P.push_back(p);
        V.push_back(v);
    }
    host::Vector up{0.0, 0.0, 1.0};
    Try([&] { Use(csRailing).ToModelInPlace(up, true); });
    double L = 0;
    Try([&] { L = drop + Number(Helko().ctInfStepsLevelDiff) / 2 + dHandrailLev; });

    // Insertion points are stored before the drop, so rails follow the undropped points while
    // posts start drop lower and reach up by L.
    vInsPosts = P;
    vVecPosts = V;
    for (auto& p : P) p[2] -= drop;

    std::string profile;
    Try([&] { profile = Text(Helko().ctPostsProfile); });
    CreatePosts(profile, P, up, V, L, host::records::kPost);
}

void ClRailing::CreatePosts(const std::string& profile, const std::vector<host::Point>& P, const host::Vector& up,
                            const std::vector<host::Vector>& V, double L, std::int32_t kind) {
    // Ids are sized to the points even when no post is made, keeping post index k aligned with
    // vInsPosts[k]. Failed creations stay 0 and are skipped by the fits and welds.
    arrIdPosts.assign(P.size(), 0);
    if (!(L > 0.0)) return;  // a post of no length is no post
    std::string material, family;
    Try([&] { material = Text(Helko().ctRailingMat); });
    Try([&] { family = Text(Helko().ctPostsFamily); });
    for (std::size_t k = 0; k < P.size(); ++k) {
        std::int32_t id = 0;
        Try([&] { id = Server().CreateMember(profile, P[k], V[k], up, L, 0, material, kind); });
        arrIdPosts[k] = id;
        if (id == 0) continue;
        Try([&] { Server().AddToMacroObject(Helko().lObjId, id); });
        Try([&] { Server().SetFamily(id, family); });
    }
}

// Records of the helical segments of one rail whose centre line lies lift above the post insertion points.
void ClRailing::FillSegments(double lift) {
    arrSegments.clear();
    const std::size_t N = vInsPosts.size();
    // A segment needs a post to start from; without posts a rail has no points at all.
    if (N == 0 || !csRailing) return;

    int n = 0;
    double d = 0, h = 0;
    Try([&] { n = Use(Helko().ctStepNumber).Integer(); });
    Try([&] { d = Number(Helko().ctStepsAngleDiff); });
    Try([&] { h = Number(Helko().ctInfStepsLevelDiff); });
    const double s = TurnSense();

    host::Vector U{1.0, 0.0, 0.0};
    Try([&] { Use(Helko().VCS).ToModelInPlace(U, true); });
    const host::Vector down{-U[0], -U[1], -U[2]};

    // The point is lifted on the railing system's z; onAxis zeroes local x and y, giving the helix
    // centre on the axis at the same height.
    auto raised = [&](std::size_t k, bool onAxis) {
        host::Point p = vInsPosts[k];
        Try([&] { csRailing->ToLocalInPlace(p, false); });
        p[2] += lift;
        if (onAxis) p[0] = p[1] = 0.0;
        Try([&] { csRailing->ToModelInPlace(p, false); });
        return p;
    };

    const int firstStep = postSteps.empty() ? 0 : postSteps.front();
    const int lastStep = postSteps.empty() ? 0 : postSteps.back();
    arrSegments.resize(N + 1);

    // Back from the first post to the start edge of the first step, descending.
    auto& s0 = arrSegments[0];
    s0.vCenter = raised(0, true);
    s0.vStart = raised(0, false);
    s0.vAxis = down;
    // Example: first post on step 0 with 20° per step gives 10° back and half a step of rise,
    // running along the downward axis.
    s0.dAngle = s * DegToRad((firstStep + 0.5) * d);
    s0.dRise = (firstStep + 0.5) * h;

    for (std::size_t j = 1; j < N; ++j) {
        auto& seg = arrSegments[j];
        seg.vCenter = raised(j - 1, true);
        seg.vStart = raised(j - 1, false);
        seg.vAxis = U;
        double angle = 0;
        Try([&] { angle = Use(State().objGeomUtils).Angle(vVecPosts[j], vVecPosts[j - 1]); });
        // The angle between two directions never exceeds a half turn; posts further apart turn the long way.
        if (j < postSteps.size()) {
            const double layout = (postSteps[j] - postSteps[j - 1]) * dPostStepAngle;
            // Example: posts 10 steps apart at 30° per step lay out 300°, while Angle gives only
            // 60°; 300° is then used.
            if (std::fabs(layout) > 180.0) angle = DegToRad(std::fabs(layout));
        }
        seg.dAngle = s * angle;
        // The inner rise is the model-z difference of the two undropped insertion points.
        seg.dRise = vInsPosts[j][2] - vInsPosts[j - 1][2];
    }

    // From the last post to the start edge of the last step, counted from the post that really stands last.
    const int e = railing::StepsAfterLastPost(n, lastStep);
    auto& sn = arrSegments[N];
    sn.vCenter = raised(N - 1, true);
    sn.vStart = raised(N - 1, false);
    sn.vAxis = U;
    sn.dAngle = s * DegToRad((e + 0.5) * d);
    sn.dRise = (e + 0.5) * h;
}

void ClRailing::GenerateLowerRail() {
    arrIdLowerRail.clear();
    double lift = 0;
    Try([&] {
        // Lifted by the height less the distances summed from the top, plus half a step, plus the
        // access height from GetHLR.
        lift = Number(Helko().ctRailingHeight) - SumDistsFromTop(Helko().ctRailDists, -1) +
               Number(Helko().ctInfStepsLevelDiff) / 2 + Use(State().objAccess).GetHLR();
    });
    FillSegments(lift);
    std::string profile, family;
    Try([&] { profile = Text(Helko().ctLowerRailProfile); });
    Try([&] { family = Text(Helko().ctLowerRailFamily); });
    CreateRailSegments(-1, profile, family, arrIdLowerRail, host::records::kLowerRail);
}

void ClRailing::GenerateMiddleRails() {
    arrIdMiddleRails.clear();
    const std::int16_t K = LastMiddleRailIndex();
    std::string profile, family;
    Try([&] { profile = Text(Helko().ctMiddleRailProfile); });
    Try([&] { family = Text(Helko().ctMiddleRailFamily); });
    // All middle rails append to arrIdMiddleRails, one block of N+1 segment ids per rail, in order
    // k.
    for (int k = 0; k <= K; ++k) {
        double lift = 0;
        Try([&] {
            lift = Number(Helko().ctRailingHeight) -
                   SumDistsFromBottom(Helko().ctRailDists, static_cast<std::int16_t>(k + 1)) +
                   Number(Helko().ctInfStepsLevelDiff) / 2;
        });
        FillSegments(lift);
        CreateRailSegments(0, profile, family, arrIdMiddleRails, host::records::kMiddleRail);
    }
}

void ClRailing::CreateRailSegments(std::int16_t bLower, const std::string& profile, const std::string& family,
                                   std::vector<std::int32_t>& ids, std::int32_t kind) {
    // If the segments were not filled for the current posts, ids stays unchanged; later lookups
    // past its end read 0 and are skipped.
    if (vInsPosts.empty() || arrSegments.size() != vInsPosts.size() + 1) return;
    std::string material;
    Try([&] { material = Text(Helko().ctRailingMat); });
    const std::size_t base = ids.size();
    ids.resize(base + arrSegments.size(), 0);
    for (std::size_t j = 0; j < arrSegments.size(); ++j) {
        const RailSegment& r = arrSegments[j];
        // A zero sweep leaves that slot 0, so positions stay aligned with segment indices.
        if (r.dAngle == 0.0) continue;  // no sweep, no segment
        const auto idx = static_cast<std::int16_t>(base + j);
        Try([&] {
            ids[base + j] =
                Server().CreateHelixMember(r.vStart, r.dAngle, r.vAxis, r.vCenter, r.dRise, profile, 0, material, kind);
        });
        // The id just stored is read back through GetIdRail, so bLower must select the same vector
        // as ids.
        const std::int32_t id = GetIdRail(bLower, idx);
        if (id == 0) continue;
        Try([&] { Server().AddToMacroObject(Helko().lObjId, id); });
        Try([&] { Server().SetFamily(id, family); });
    }
}

void ClRailing::FitPostsToHandrail() {
    if (lIdHandrail == 0) return;
    // Does nothing without a handrail; posts with id 0 are skipped.
    for (int k = 0; k <= GetNumOfPosts(); ++k) {
        const std::int32_t post = GetIdPost(k);
        if (post == 0) continue;
        Try([&] { Server().FitMember(post, lIdHandrail, Helko().lObjId, 1, 0, kFitValues, 0, 0, kFitGap); });
    }
}

void ClRailing::WeldPostsToHandrail() {
    if (lIdHandrail == 0) return;
    double th = 0;
    Try([&] { th = Number(Helko().ctHandrailPostWeldTh); });
    for (int k = 0; k <= GetNumOfPosts(); ++k) {
        const std::int32_t post = GetIdPost(k);
        if (post == 0) continue;
        Try([&] {
            Server().CreateWeld(post, lIdHandrail, 0, th, Helko().lObjId, 0, host::records::kPostHandrailWeld);
        });
    }
}

namespace {

// (segment index, post index) of one rail with N posts: both posts of every inner segment, one of each end segment.
std::vector<std::pair<std::size_t, std::size_t>> RailPostPairs(std::size_t N) {
    // Example with N=3: (0,0), (1,0), (1,1), (2,1), (2,2), (3,2), which is 2N pairs.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (N == 0) return pairs;
    pairs.emplace_back(0, 0);
    for (std::size_t j = 0; j + 1 < N; ++j) {
        pairs.emplace_back(j + 1, j);
        pairs.emplace_back(j + 1, j + 1);
    }
    pairs.emplace_back(N, N - 1);
    return pairs;
}

} // namespace

// endFlag -1: the end segments of the rail get 1, the others 0 (middle rails); otherwise every pair gets endFlag.
void ClRailing::FitRailToPosts(const std::vector<std::int32_t>& ids, std::size_t offset, std::int32_t endFlag) {
    const std::size_t N = static_cast<std::size_t>(GetNumOfPosts() + 1);
    for (const auto& [j, k] : RailPostPairs(N)) {
        const std::int32_t seg = At<std::int32_t>(ids, static_cast<std::int64_t>(offset + j), 0);
        const std::int32_t post = GetIdPost(static_cast<std::int16_t>(k));
        if (seg == 0 || post == 0) continue;
        // With N=3, only segments 0 and 3 get flag 1 when endFlag is -1.
        const std::int32_t flag = endFlag >= 0 ? endFlag : (j == 0 || j == N ? 1 : 0);
        Try([&] { Server().FitMember(seg, post, Helko().lObjId, 1, 0, kFitValues, 0, flag, kFitGap); });
    }
}

void ClRailing::WeldRailToPosts(const std::vector<std::int32_t>& ids, std::size_t offset, std::int32_t code) {
    const std::size_t N = static_cast<std::size_t>(GetNumOfPosts() + 1);
    double th = 0;
    Try([&] { th = Number(Helko().ctHandrailPostWeldTh); });
    for (const auto& [j, k] : RailPostPairs(N)) {
        const std::int32_t seg = At<std::int32_t>(ids, static_cast<std::int64_t>(offset + j), 0);
        const std::int32_t post = GetIdPost(static_cast<std::int16_t>(k));
        if (seg == 0 || post == 0) continue;
        Try([&] { Server().CreateWeld(post, seg, 0, th, Helko().lObjId, 0, code); });
    }
}

// The lower rail passes endFlag 0, so every one of its fits gets flag 0.
void ClRailing::FitLowerRailToPosts() { FitRailToPosts(arrIdLowerRail, 0, 0); }
void ClRailing::WeldLowerRailToPosts() { WeldRailToPosts(arrIdLowerRail, 0, host::records::kPostLowerRailWeld); }

void ClRailing::FitMiddleRailsToPosts() {
    // The stride is the segment count per rail, N+1, matching the blocks written by
    // CreateRailSegments. Example: 4 posts give a stride of 5, so rail 1 starts at id 5.
    const std::size_t N1 = static_cast<std::size_t>(GetNumOfPosts() + 1) + 1;
    for (int r = 0; r <= LastMiddleRailIndex(); ++r)
        FitRailToPosts(arrIdMiddleRails, static_cast<std::size_t>(r) * N1, -1);
}

void ClRailing::WeldMiddleRailsToPosts() {
    const std::size_t N1 = static_cast<std::size_t>(GetNumOfPosts() + 1) + 1;
    for (int r = 0; r <= LastMiddleRailIndex(); ++r)
        WeldRailToPosts(arrIdMiddleRails, static_cast<std::size_t>(r) * N1, host::records::kPostMiddleRailWeld);
}

double ClRailing::SumDistsFromTop(const std::shared_ptr<host::ParamCtrl>& list, std::int16_t p) {
    std::int16_t m = -1;
    return railing::SumFromTop(SplitDists(list, m), p);
}

double ClRailing::SumDistsFromBottom(const std::shared_ptr<host::ParamCtrl>& list, std::int16_t p) {
    std::int16_t m = -1;
    return railing::SumFromBottom(SplitDists(list, m), p);
}

bool ClRailing::HasMiddleRails() {
    std::int16_t m = -1;
    SplitDists(Helko().ctRailDists, m);
    // True only when at least two distances are listed (m > 0).
    return m > 0;
}

bool ClRailing::LowerRailFits() {
    // The check is not wrapped in Try, so a read failure reaches the caller's TryCondition. The
    // distance must lie strictly between 0 and the railing height.
    const double low = Number(Helko().ctRailLowDist);
    return 0 < low && low < Number(Helko().ctRailingHeight);
}

std::int16_t ClRailing::LastMiddleRailIndex() {
    const bool on = TryCondition([&] { return Use(Helko().ctMiddleRail).Value().ToBool(); });
    std::int16_t m = -1;
    // If splitting throws, m stays -1 before it is passed to railing::LastMiddleRail.
    Try([&] { SplitDists(Helko().ctRailDists, m); });
    return static_cast<std::int16_t>(railing::LastMiddleRail(on, m));
}

} // namespace helko
