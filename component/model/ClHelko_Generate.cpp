// ClHelko: the generation driver - OK, Apply and the dialog-less generation, the pass loop and its helpers.
#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/BusyCursor.h"
#include "component/model/ClBasePlate.h"
#include "component/model/ClConstrTube.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailing.h"
#include "component/railing/ClRailingConnection.h"
#include "component/ui/Forms.h"

using host::Use;

namespace helko {
namespace {

// ExchangeParams hands back the list it worked on; keep it when it is still of the caller's kind.
template <class List>
void Exchange(host::ObjectUtils& objectUtils, std::int32_t id, std::shared_ptr<List>& list, std::int32_t direction) {
    // The list is passed as its base collection type because ExchangeParams may replace it; if the
    // returned object is not of the caller's type, the caller's original list is kept. OnGen calls
    // this with direction -1 before generation and with 0 after it.
    std::shared_ptr<host::ParamCollection> exchanged = list;
    objectUtils.ExchangeParams(id, exchanged, direction);
    if (auto back = std::dynamic_pointer_cast<List>(exchanged)) list = std::move(back);
}

} // namespace

// If validation fails, the error caption is shown and nothing is transferred, generated or saved.
// Otherwise the order is: transfer the parameters, generate, then save the parameters and railing
// bolts as defaults, then redraw.
bool ClHelko::OnOK() {
    auto& s = State();
    if (!CheckInputs()) {
        std::string text;
        Try([&] { text = ui::FrmErrorsCaption("labIncData"); });
        Try([&] { Use(Use(s.objStructApp).Output()).Show(text); });
        return false;
    }
    Try([&] { Use(param).Transfer(true); });
    Try([&] { GenerateStaircase(); });
    Try([&] { Use(defServ).SaveParams(param); });
    Try([&] { Use(defServ).SaveObject(Use(s.objRailingConn).railingBolts, 0); });
    Try([&] { Use(s.objCadDoc).Redraw(0); });
    return true;
}

bool ClHelko::OnApply() { return OnOK(); }

// Works on pparam, which has no dialog controls, and always returns 0 whether or not a step
// failed.
std::int32_t ClHelko::OnGen() {
    Try([&] { Exchange(Use(utils), lObjId, pparam, -1); });
    Try([&] { Use(State().objRailingConn).BoltsFromParams(); });
    Try([&] { GenerateStaircase(); });
    Try([&] { Exchange(Use(utils), lObjId, pparam, 0); });
    return 0;
}

// The first failing check decides the result. Only the first empty combo box among the step
// database and step name is coloured red.
bool ClHelko::CheckInputs() {
    if (TryCondition([&] { return !Use(param).ValidateAll(true); })) return false;
    if (TryCondition([] { return ui::FrmHelko().ControlText("cboStepDatabase").empty(); })) {
        Try([] { ui::FrmHelko().SetBackColor("cboStepDatabase", ui::kColorRed); });
        return false;
    }
    if (TryCondition([] { return ui::FrmHelko().ControlText("cboStepName").empty(); })) {
        Try([] { ui::FrmHelko().SetBackColor("cboStepName", ui::kColorRed); });
        return false;
    }
    return true;
}

// Welds follow lMode while updating and otherwise follow the utilities' answer; this flag also
// gates the tube-plate weld, the railing welds and the weld mode stored in section 104.
std::int32_t ClHelko::GenerateStaircase() {
    BusyCursor busy;
    auto& s = State();

    if (s.bInUpdate)
        s.bWithWelds = lMode == 1;
    else
        Try([&] { s.bWithWelds = Use(s.objUtils).WeldsWanted(); });

    {
        // The dialog's X and Y offsets run along the local y and z axes: the local x axis is the stair axis.
        double offsetY = 0, offsetZ = 0, lowerOffset = 0;
        Try([&] { offsetY = Use(ctOffsetX).Number(); });
        Try([&] { offsetZ = Use(ctOffsetY).Number(); });
        Try([&] { lowerOffset = Use(ctLowerPointOffset).Number(); });
        Try([&] { ShiftLocalCS(offsetY, offsetZ, lowerOffset); });
    }

    host::Point position{};
    // The macro object is placed at the origin of the already shifted local system.
    Try([&] { position = Use(VCS).ToModel({0, 0, 0}, false); });

    // A new id list is made for every generation and released at the end, so iD is set only while
    // this method runs.
    Try([&] { iD = Use(s.objUtils).NewIdList(); });
    Try([&] { Use(s.objModelServer).UseIdList(iD); });

    // An existing macro object is moved; otherwise one is created and its id is kept in lObjId for
    // every later call.
    if (lObjId != 0)
        Try([&] { Use(utils).MoveMacroObject(lObjId, position); });
    else
        Try([&] { lObjId = Use(s.objModelServer).CreateMacroObject("HELKO", "StrHelko#StrHelko", position); });

    if (TryCondition([&] { return Use(iD).Load(lObjId, 11) == 0; }))
        Try([&] { Use(s.objModelServer).PassMode(-1); });

    // Each pass rebuilds the whole staircase: tube, optional base plate and weld, steps, optional
    // railing, the parameter exchange and the connection record. Between passes the id list
    // advances and the pass mode is set to 0.
    for (;;) {
        Try([&] { Use(iD).BeginPass(lObjId); });

        Try([&] { Use(s.objTube).Generate(); });
        Try([&] { Use(s.objModelServer).AddToMacroObject(lObjId, Use(s.objTube).lId); });

        // The tube-plate weld joins the plate, so it is made only when the plate is generated.
        if (TryCondition([&] { return Use(ctGenBasePlate).Value().ToBool(); })) {
            Try([&] { Use(s.objBasePlate).Generate(); });
            Try([&] { Use(s.objModelServer).AddToMacroObject(lObjId, Use(s.objBasePlate).lId); });
            if (s.bWithWelds) Try([&] { GenerateTubePlateWeld(); });
        }

        Try([&] { GenerateSteps(); });

        if (TryCondition([&] { return Use(ctGenRailing).Value().ToBool(); }))
            Try([&] { Use(s.objRailing).Generate(); });

        Try([&] { Exchange(Use(utils), lObjId, param, 0); });
        // The record is written inside each pass because it needs lObjId and the shifted VCS.
        Try([&] { WriteConnectionRecord(); });

        // An answer that cannot be read ends the passes rather than repeating them.
        if (TryCondition([&] { return Use(s.objModelServer).AnotherPass() == 0; })) break;

        Try([&] { Use(iD).NextPass(); });
        Try([&] { Use(s.objModelServer).PassMode(0); });
    }

    Try([&] { Use(iD).Finish(); });
    iD.reset();
    return lObjId;
}

// The origin is rebuilt from p1 each time, so repeated calls do not add up offsets. Example: with
// p1 at (0,0,0), zero X and Y offsets and lowerOffset 50, the origin moves to (0,0,50). The axes
// are read from the current VCS before Set, so the orientation is kept.
void ClHelko::ShiftLocalCS(double& offsetY, double& offsetZ, double& lowerOffset) {
    auto& cs = Use(VCS);
    // p1 must hold a point here.
    host::Point P = UsePoint(p1);
    host::Vector v{};
    Try([&] { v = cs.ToModel({0, offsetY, offsetZ}, true); });
    P[0] += v[0];
    P[1] += v[1];
    P[2] += lowerOffset;  // the local y and z axes are horizontal
    host::Vector X{}, Y{};
    Try([&] { X = cs.ToModel({1, 0, 0}, true); });
    Try([&] { Y = cs.ToModel({0, 1, 0}, true); });
    cs.Set(P, X, Y);
}

// No Try inside, so a failure reaches the caller's Try. The weld uses the dialog's weld type and
// thickness.
void ClHelko::GenerateTubePlateWeld() {
    auto& s = State();
    Use(s.objModelServer)
        .CreateWeld(Use(s.objTube).lId, Use(s.objBasePlate).lId, Use(ctWeldType).ItemCode(),
                    Use(ctWeldThick).Number(), lObjId, 0, host::records::kTubePlateWeld);
}

} // namespace helko
