// ClRailingConnection: the connection parameters, and the plates, line welds and bolts that fix every post to its step.
#include "component/railing/ClRailingConnection.h"

#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailing.h"

#include <cmath>

namespace helko {

namespace {

using host::Use;

ClHelko& Helko() { return Use(State().objHelko); }
host::ModelServer& Server() { return Use(State().objModelServer); }
host::GeomUtils& Geom() { return Use(State().objGeomUtils); }
ClRailing& Railing() { return Use(State().objRailing); }

double Number(const std::shared_ptr<host::ParamCtrl>& p) { return Use(p).Number(); }

// The post profile's depth is the sum of the absolute third coordinates of its profile box, e.g. a
// box from z = -30 to z = 30 gives 60; plates and weld lines are placed half this depth away from
// the post's axis.
double PostDepth() {
    host::Point a{}, b{};
    Server().GetProfileBox(Use(Helko().ctPostsProfile).Value().ToText(), a, b);
    return std::fabs(a[2]) + std::fabs(b[2]);
}

} // namespace

// The table is a function-local static constexpr array, so the span returned points at storage
// that lives for the whole program, and its order is the order the stored parameters are read and
// written in.
std::span<const ClRailingConnection::Member> ClRailingConnection::Members() {
    static constexpr Member members[] = {
        {host::params::kConnPlateThick, &ClRailingConnection::ctPlateThick},
        {host::params::kConnPlateMat, &ClRailingConnection::ctPlateMat},
        {host::params::kConnUpperPointOffset, &ClRailingConnection::ctUpperPointOffset},
        {host::params::kConnPlateHeight, &ClRailingConnection::ctPlateHeight},
        {host::params::kConnBoltsLoc, &ClRailingConnection::ctBoltsLoc},
        {host::params::kConnPostExt, &ClRailingConnection::ctPostExt},
        {host::params::kConnBoltsDist, &ClRailingConnection::ctBoltsDist},
        {host::params::kConnPlateLength, &ClRailingConnection::ctPlateLength},
        {host::params::kConnWeldThick, &ClRailingConnection::ctWeldThick},
        {host::params::kConnWeldType, &ClRailingConnection::ctWeldType},
        {host::params::kConnHolesDiam, &ClRailingConnection::ctHolesDiam},
        {host::params::kConnRailingBoltsDiam, &ClRailingConnection::ctRailingBoltsDiam},
        {host::params::kConnRailingBoltsGrade, &ClRailingConnection::ctRailingBoltsGrade},
        {host::params::kConnRailingBoltParam, &ClRailingConnection::ctRailingBoltParam},
    };
    return members;
}

// Each parameter is made inside its own Try, so a failed creation leaves only that pointer empty
// and the rest are still made; the bolt selector is made in the same sequence as the parameters.
ClRailingConnection::ClRailingConnection() {
    auto make = [](std::shared_ptr<host::ParamCtrl>& p) { Try([&] { p = Use(State().objUtils).NewParam(); }); };
    make(ctPlateThick);
    make(ctPlateMat);
    make(ctUpperPointOffset);
    make(ctPlateHeight);
    make(ctBoltsLoc);
    make(ctPostExt);
    make(ctBoltsDist);
    make(ctPlateLength);
    make(ctWeldThick);
    make(ctWeldType);
    make(ctHolesDiam);
    Try([&] { railingBolts = Use(State().objUtils).NewBoltSelector(); });
    make(ctRailingBoltsDiam);
    make(ctRailingBoltsGrade);
    make(ctRailingBoltParam);
}

// Only the parameter and selector references and the remembered plate ids are dropped here;
// nothing created in the model is deleted.
ClRailingConnection::~ClRailingConnection() {
    ctPlateThick.reset();
    ctPlateMat.reset();
    ctUpperPointOffset.reset();
    ctPlateHeight.reset();
    ctBoltsLoc.reset();
    ctPostExt.reset();
    ctBoltsDist.reset();
    ctPlateLength.reset();
    ctWeldThick.reset();
    ctWeldType.reset();
    ctHolesDiam.reset();
    railingBolts.reset();
    ctRailingBoltsDiam.reset();
    ctRailingBoltsGrade.reset();
    ctRailingBoltParam.reset();
    arrIdPlates.clear();
}

// Plates must come first because WeldPlates and GenerateBolts both read arrIdPlates; welds are
// made only when State().bWithWelds is set, and each stage runs in its own Try, so a failure in
// one stage does not stop the next.
void ClRailingConnection::GenerateRailingConn() {
    Try([&] { GeneratePlates(); });
    if (State().bWithWelds) Try([&] { WeldPlates(); });
    Try([&] { GenerateBolts(); });
}

// A nonzero bFromdlg passes true to every parameter's Sync; zero passes false, which is the
// direction the dialog's opening uses (it names that value toControls). Each Sync runs in its own
// Try, so one failing parameter does not stop the rest.
void ClRailingConnection::UpdateRailingConn(std::int16_t& bFromdlg) {
    const bool fromControl = bFromdlg != 0;
    for (auto* p : {&ctBoltsDist, &ctBoltsLoc, &ctHolesDiam, &ctPlateHeight, &ctPlateLength, &ctPlateMat,
                    &ctPlateThick, &ctPostExt, &ctRailingBoltParam, &ctRailingBoltsDiam, &ctRailingBoltsGrade,
                    &ctUpperPointOffset, &ctWeldThick, &ctWeldType})
        Try([&] { Use(*p).Sync(fromControl); });
}

// As a Modify's dialog does: the stored bolt text first, then the chosen diameter and grade over it.
void ClRailingConnection::BoltsFromParams() {
    std::string text;
    Try([&] { text = Use(ctRailingBoltParam).Value().ToText(); });
    std::int32_t owner = 0;
    Try([&] { owner = Helko().lObjId; });
    Try([&] {
        // No controls are passed, so the selector is seeded only from the stored bolt text; the
        // diameter and grade set after it override that text.
        Use(railingBolts).Init(nullptr, nullptr, text, State().objModelServer, owner, 0, host::records::kRailingBolts);
    });
    Try([&] { Use(railingBolts).Diameter(Number(ctRailingBoltsDiam)); });
    Try([&] { Use(railingBolts).Grade(Use(ctRailingBoltsGrade).Value().ToText()); });
}

// The post count from the railing is used as the last post index, so there is one slot per post
// and 0 marks a post without a plate; e.g. a value of 4 gives slots 0 to 4. A result of -1, or a
// call that fails, leaves the list empty.
void ClRailingConnection::GeneratePlates() {
    arrIdPlates.clear();
    std::int16_t last = -1;
    Try([&] { last = Railing().GetNumOfPosts(); });
    if (last < 0) return;
    arrIdPlates.assign(static_cast<std::size_t>(last) + 1, 0);
    for (int k = 0; k <= last; ++k) {
        host::OptPoint P, V;
        Try([&] { P = Railing().GetInsPost(k); });
        Try([&] { V = Railing().GetVecPost(k); });
        if (!P || !V) continue;  // no layout for this post, no plate
        arrIdPlates[static_cast<std::size_t>(k)] = CreatePlate(k, *P, *V, host::records::kConnectionPlate);
    }
}

// The plate's first axis X is V crossed with the vertical, so it lies horizontal and across the
// post direction. The offsets passed are H / 2 + U and -(T / 2 + D / 2), e.g. H 200, U 20, T 10
// and D 60 give 120 and -35. A failed creation returns 0, which the callers skip.
std::int32_t ClRailingConnection::CreatePlate(std::int16_t, const host::Point& P, const host::Vector& V,
                                              std::int32_t kind) {
    double L = 0, H = 0, T = 0, U = 0, D = 0;
    std::string material;
    Try([&] { L = Number(ctPlateLength); });
    Try([&] { H = Number(ctPlateHeight); });
    Try([&] { T = Number(ctPlateThick); });
    Try([&] { U = Number(ctUpperPointOffset); });
    Try([&] { material = Use(ctPlateMat).Value().ToText(); });
    host::Vector X{};
    Try([&] { X = Geom().Cross(V, {0.0, 0.0, 1.0}); });
    Try([&] { D = PostDepth(); });
    std::int32_t id = 0;
    Try([&] { id = Server().CreatePlate(L, H, T, 3, P, X, V, 1, material, kind); });
    if (id == 0) return 0;
    Try([&] { Server().OffsetPlate(id, 0.0, H / 2 + U, 3, -(T / 2 + D / 2)); });
    Try([&] { Server().AddToMacroObject(Helko().lObjId, id); });
    return id;
}

// The weld values are read once for all posts; when arrIdPlates is shorter than the post count, a
// post gets plate 0 and WeldPlateToPost makes nothing for it.
void ClRailingConnection::WeldPlates() {
    std::int32_t type = 0;
    double W = 0, E = 0, H = 0, D = 0;
    Try([&] { type = Use(ctWeldType).ItemCode(); });
    Try([&] { W = Number(ctWeldThick); });
    Try([&] { E = Number(ctPostExt); });
    Try([&] { H = Number(ctPlateHeight); });
    Try([&] { D = PostDepth(); });
    std::int16_t last = -1;
    Try([&] { last = Railing().GetNumOfPosts(); });
    for (int k = 0; k <= last; ++k) {
        const std::int32_t plate = k < static_cast<int>(arrIdPlates.size()) ? arrIdPlates[k] : 0;
        std::int32_t post = 0;
        Try([&] { post = Railing().GetIdPost(k); });
        Try([&] { WeldPlateToPost(D, type, W, E, H, plate, post); });
    }
}

void ClRailingConnection::WeldPlateToPost(double D, std::int32_t type, double W, double E, double H,
                                          std::int32_t plate, std::int32_t post) {
    // A weld joins two real elements; a plate or post that was not created has nothing to weld.
    if (plate == 0 || post == 0) return;
    // The four points are in the post's own coordinates: two weld lines of length H along x,
    // ending at the post extension E, at plus and minus D / 6 across and D / 2 deep. E.g. E = 50
    // and H = 200 run from x = -150 to x = 50. Points are converted with false and directions with
    // true.
    host::Point A{E - H, D / 6, -D / 2}, B{E, D / 6, -D / 2}, C{E - H, -D / 6, -D / 2}, G{E, -D / 6, -D / 2};
    host::Vector F{0.0, 0.0, -1.0}, S{0.0, 1.0, 0.0};
    for (auto* p : {&A, &B, &C, &G}) Try([&] { *p = Geom().ElementToModel(post, *p, false); });
    Try([&] { F = Geom().ElementToModel(post, F, true); });
    Try([&] { S = Geom().ElementToModel(post, S, true); });
    // The second line lies on the opposite side of the post's centre line, so it gets the opposite
    // side vector.
    const host::Vector minusS{-S[0], -S[1], -S[2]};
    std::int32_t owner = 0;
    Try([&] { owner = Helko().lObjId; });
    constexpr auto kind = host::records::kPlatePostWeld;
    Try([&] { Server().CreateLineWeld(post, plate, {A, B}, {F}, {S}, type, W, owner, F, 0, kind); });
    Try([&] { Server().CreateLineWeld(post, plate, {C, G}, {F}, {minusS}, type, W, owner, F, 0, kind); });
}

void ClRailingConnection::GenerateBolts() {
    double Dist = 0, loc = 0, U = 0;
    Try([&] { Dist = Number(ctBoltsDist); });
    Try([&] { loc = Number(ctBoltsLoc); });
    Try([&] { U = Number(ctUpperPointOffset); });
    std::int32_t owner = 0;
    Try([&] { owner = Helko().lObjId; });
    // One bolt group is made per plate. Its start point lies half the spacing Dist to one side of
    // the plate's centre line and loc + U up, e.g. Dist 100, loc 40 and U 20 give (-50, 60, 0) in
    // plate coordinates, before it is converted to model coordinates.
    for (const std::int32_t plate : arrIdPlates) {
        if (plate == 0) continue;  // bolts need a plate to pass through
        host::Point Q{-Dist / 2, loc + U, 0.0};
        host::Vector axis{0.0, 0.0, 1.0}, row{1.0, 0.0, 0.0};
        Try([&] { Q = Geom().ElementToModel(plate, Q, false); });
        Try([&] { axis = Geom().ElementToModel(plate, axis, true); });
        Try([&] { row = Geom().ElementToModel(plate, row, true); });
        std::int32_t id = 0;
        Try([&] {
            id = Server().CreateBolts(railingBolts, {plate}, 0.0, Dist, 1, 2, Q, axis, row, owner, 0, 0.0, 0.0, 0.0,
                                      host::records::kRailingBolts);
        });
        if (id == 0) continue;
        // Each group's created parameters are written back to ctRailingBoltParam, so the last
        // plate's bolts decide the stored text; the single Sync(false) afterwards goes in the same
        // direction as the dialog's opening.
        Try([&] { Use(ctRailingBoltParam).Value(host::Variant(Server().GetBoltParams(id))); });
    }
    Try([&] { Use(ctRailingBoltParam).Sync(false); });
}

} // namespace helko
