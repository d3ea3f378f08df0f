// ClHelko_Access: the Create, Modify and Update flows against the model, and the staircase's local system.
#include "component/access/ClHelko_Access.h"

#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClConstrTube.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailingConnection.h"
#include "component/ui/Forms.h"

#include <cmath>

using host::Use;

namespace helko {
namespace {

// Create and Modify refresh the freshly loaded dialog the same way.
void RefreshDialog() {
    // Each refresh step sits in its own Try, so one failing step does not stop the ones after it.
    Try([] { ui::FrmHelko().UpdateLockArr(true, false); });
    Try([] { ui::FrmHelko().RefrCon(); });
    Try([] { ui::FrmHelko().RefrConBP(); });
    Try([] { ui::FrmHelko().EnabledRailingControls(); });
    Try([] { ui::FrmHelko().RefrRailControlls(); });
}

void LoadDialogs() {
    Try([] { ui::FrmRailing().initForm(); });
    Try([] { ui::FrmHelko().initForm(); });
}

// The central tube is the first element recorded for the macro object.
void ReadTubeId(ClHelko& h) {
    auto& s = State();
    std::shared_ptr<host::IdList> ids;
    Try([&] { ids = Use(s.objUtils).NewIdList(); });
    // Loads the macro object's id list; Item(1) is its first entry, which is taken as the central
    // tube.
    Try([&] { Use(ids).Load(h.lObjId, 11); });
    Try([&] { Use(s.objTube).lId = Use(ids).Item(1); });
    ids.reset();
}

} // namespace

ClHelko_Access::ClHelko_Access() {
    // Sets dPI to π (4·atan 1). DegToRad reads it, so it must be set before any angle is
    // converted.
    Try([&] { utils = Use(State().objUtils).NewObjectUtils(); });
    State().dPI = 4.0 * std::atan(1.0);
}

ClHelko_Access::~ClHelko_Access() {
    utils.reset();
    selection_.reset();
}

void ClHelko_Access::Create() {
    auto& s = State();
    auto helko = s.objHelko;
    Try([&] { Use(helko).p1 = PickPoint(0); });
    Try([&] { Use(helko).p2 = PickPoint(1); });
    host::OptPoint lower, upper;
    // If helko is null, both points stay unset and CheckPoints refuses them.
    if (helko) {
        lower = helko->p1;
        upper = helko->p2;
    }
    if (!CheckPoints(lower, upper)) {
        CloseCommand();
        return;
    }
    // The local system is set before defaults and pregeneration are applied; InitLocalCS uses p1
    // as its origin and fails if p1 is unset.
    Try([&] { InitLocalCS(); });
    Try([&] { Use(Use(helko).param).SetDefaults(Use(helko).defServ, s.bModify); });
    LoadDialogs();
    Try([] { ui::FrmHelko().ApplyModification(); });
    // PreGenerate runs after the dialogs are loaded, so the values it computes reach loaded
    // controls.
    Try([&] { PreGenerate(); });
    RefreshDialog();
    Try([] { ui::ShowFrmHelko(); });
}

void ClHelko_Access::Modify() {
    auto& s = State();
    auto helko = s.objHelko;
    std::int32_t id = GetSelectedStaircase();
    // The id is stored even when it is 0.
    Try([&] { Use(helko).lObjId = id; });
    if (id == 0) {
        CloseCommand();
        return;
    }
    // The tube id must be read before LocalCSFromTube, which takes its axes from that element.
    Try([&] { ReadTubeId(Use(helko)); });
    Try([&] { LocalCSFromTube(); });
    Try([&] {
        auto& h = Use(helko);
        host::OptPoint a, b;
        h.GetDataFromConnection(id, a, b);
        h.p1 = a;
        h.p2 = b;
    });
    LoadDialogs();
    Try([&] { Use(Use(s.objRailingConn).ctRailingBoltsDiam).Sync(false); });
    Try([&] { Use(Use(s.objRailingConn).ctRailingBoltsGrade).Sync(false); });
    RefreshDialog();

    // A version that cannot be read stays 0, so both migrations run. Version 1 gets both
    // migrations; version 2 gets only the rail-distance upgrade.
    std::int32_t version = 0;
    Try([&] { version = Use(helko).GetVerOfConnection(id); });
    if (version <= 1) {
        Try([] { ui::FrmHelko().SetControlValue("chkLevLastStep", host::Variant::Switch(true)); });
        Try([&] { Use(Use(helko).ctLevLastStep).Sync(true); });
        Try([] { ui::FrmHelko().SetControlValue("chkGenRailing", host::Variant::Switch(false)); });
        Try([&] { Use(Use(helko).ctGenRailing).Sync(true); });
    }
    if (version <= 2) Try([&] { UpgradeRailDists(); });
    Try([] { ui::ShowFrmHelko(); });
}

void ClHelko_Access::Update() {
    auto& s = State();
    auto helko = s.objHelko;
    std::shared_ptr<host::UpdateRequest> request;
    Try([&] { request = Use(s.objUtils).UpdateRequest(); });
    Try([&] { Use(helko).lObjId = Use(request).ObjectId(); });
    Try([&] { Use(helko).lMode = Use(request).Mode(); });
    // Without an object or with id 0, nothing is regenerated.
    if (!helko || helko->lObjId == 0) return;

    std::int32_t id = helko->lObjId;
    Try([&] { ReadTubeId(*helko); });
    Try([&] { LocalCSFromTube(); });
    Try([&] {
        host::OptPoint a, b;
        helko->GetDataFromConnection(id, a, b);
        helko->p1 = a;
        helko->p2 = b;
    });
    // Parameters are initialised without the dialog, then OnGen regenerates the staircase.
    Try([&] { helko->initWithOutForm(); });
    Try([&] { helko->OnGen(); });
}

host::OptPoint ClHelko_Access::PickPoint(std::int16_t index) {
    std::string prompt;
    // Any index other than 0 or 1 gives an empty prompt.
    if (index == 0)
        Try([&] { prompt = ui::FrmStringCaption("labSelP1"); });
    else if (index == 1)
        Try([&] { prompt = ui::FrmStringCaption("labSelP2"); });
    return Use(State().objFormServices).GetPoint(prompt);
}

bool ClHelko_Access::CheckPoints(const host::OptPoint& lower, const host::OptPoint& upper) {
    auto& s = State();
    // Both points must be set and the upper point must be at least dTol higher in z; for example,
    // z = 0 and z = 3000 passes. Anything else shows the error and returns false.
    if (lower && upper && (*upper)[2] - (*lower)[2] >= s.dTol) return true;
    std::string text;
    Try([&] { text = ui::FrmErrorsCaption("labErrSelPoints"); });
    Try([&] { Use(Use(s.objStructApp).Output()).Show(text); });
    return false;
}

std::int32_t ClHelko_Access::GetSelectedStaircase() {
    auto& s = State();
    // Any failed read of the selection counts as an empty selection.
    std::shared_ptr<host::SelectedEntity> first;
    try {
        selection_ = Use(s.objCadDoc).PickFirstSelection();
        // Selection items are indexed from 1.
        if (Use(selection_).Count() < 1) return 0;
        first = Use(selection_).Item(1);
        if (Use(first).KindName() != "DeLMMdlConnection") return 0;
    } catch (...) {
        RecordCurrentException();
        return 0;
    }
    std::int32_t id = 0;
    Try([&] { id = first->ObjectId(); });
    // The selection is cleared once the id has been read.
    Try([&] { selection_->Clear(); });
    // An id that the utilities do not report as a model object gives 0.
    if (TryCondition([&] { return !Use(s.objUtils).IsModelObject(id); })) return 0;
    return id;
}

void ClHelko_Access::InitLocalCS() {
    auto& s = State();
    auto& h = Use(s.objHelko);
    host::Vector A{}, B{};
    Try([&] { Use(utils).GetUcsAxes(A, B); });
    // The local x axis is vertical. y is the horizontal part of the UCS axis A, or of B when A is
    // nearly vertical; for example, A = (0,0,1) falls back to B.
    const host::Vector x{0, 0, 1};
    host::Vector y{A[0], A[1], 0};
    if (std::fabs(A[0]) < s.dTol && std::fabs(A[1]) < s.dTol) y = {B[0], B[1], 0};
    Use(h.VCS).Set(UsePoint(h.p1), x, y);
}

void ClHelko_Access::LocalCSFromTube() {
    auto& s = State();
    auto& h = Use(s.objHelko);
    double v = 0;
    // The base plate thickness becomes an offset only when the stored generate flag parses as -1;
    // otherwise v stays 0.
    Try([&] {
        const std::string gen = Use(s.objModelServer).GetStoredParam(h.lObjId, host::params::kGenBasePlate);
        double on = 0;
        if (host::Variant::ParseNumber(gen, on) && on == -1) {
            double thick = 0;
            const auto stored = Use(s.objModelServer).GetStoredParam(h.lObjId, host::params::kBasePlateThick);
            if (host::Variant::ParseNumber(stored, thick)) v = thick;
        }
    });
    const std::int32_t tube = Use(s.objTube).lId;
    host::Vector X{}, Y{};
    host::Point O{};
    Try([&] { X = Use(s.objGeomUtils).ElementToModel(tube, {1, 0, 0}, true); });
    Try([&] { Y = Use(s.objGeomUtils).ElementToModel(tube, {0, 1, 0}, true); });
    // The origin sits v along the tube's negative x axis; a 10 mm plate gives the element point
    // (-10,0,0).
    Try([&] { O = Use(s.objGeomUtils).ElementToModel(tube, {-v, 0, 0}, false); });
    Use(h.VCS).Set(O, X, Y);
}

} // namespace helko
