// The hand-opened command of the component tests, and small readers of the document dump.
#include "model_harness.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace helko::test {

// Passes advanced through to OpenCommand along with the runner's applications.
ManualCommand::ManualCommand(TestHost& h, bool advanced) : host(h) {
    // The component's own start of a command, so the tests generate under what a Run sets up.
    OpenCommand(host.runner->structApp, host.runner->cadApp, advanced);
}

// Closes the command before releasing the host, then drops the macro cookie from the shared State,
// so none of these carry over into the next command opened on the same TestHost.
ManualCommand::~ManualCommand() {
    CloseCommand();
    ReleaseHost();
    State().objMacroCookie.reset();
}

// Sets the document's user axes before InitLocalCS, because the local system is built from those
// axes and from p1 and p2.
void ManualCommand::Place(const StairSpec& spec) {
    auto& h = helko();
    h.p1 = spec.p1;
    h.p2 = spec.p2;
    host.document->SetUcsAxes(spec.ucsX, spec.ucsY);
    AccessPeer::InitLocalCS(access());
}

std::int32_t ManualCommand::Generate(const StairSpec& spec) {
    Prepare(spec);
    helko().OnGen();
    return helko().lObjId;
}

// The order matters: points and local system first, then defaults, then parameters, then the level
// difference, then PreGenerate, and the tweak last so that its overrides win over the derived step
// distribution.
void ManualCommand::Prepare(const StairSpec& spec) {
    auto& h = helko();
    Place(spec);
    h.initWithOutForm();
    h.ctConstTubeProf->Value(spec.tube);
    h.ctConstTubeMat->Value("S235JR");
    h.ctBasePlateMat->Value("S235JR");
    h.ctStepDatabase->Value(spec.database);
    h.ctStepName->Value(spec.step);
    h.ctInfStepAngle->Value(spec.a);
    h.ctInfStepRadius->Value(spec.radius);
    h.ctDirLeft->Value(host::Variant::Switch(spec.left));
    h.ctDirRight->Value(host::Variant::Switch(!spec.left));
    h.ctGenBasePlate->Value(host::Variant::Switch(spec.basePlate));
    h.ctLevLastStep->Value(host::Variant::Switch(spec.lastStep));
    std::int16_t from = 0;
    // CalLevDiff takes from by reference; only its return value is used here.
    h.ctInfLevelDiff->Value(h.CalLevDiff(from));
    access().PreGenerate();
    if (spec.tweak) spec.tweak(h);
}

// Any open command is closed first; the request is set only for the length of the run and reset
// afterwards, so later runs see no stale request.
void RunUpdate(TestHost& host, std::int32_t object, std::int32_t mode) {
    CloseCommand();
    host.session->updateRequest = wb::UpdateRequestData{object, mode};
    host.runner->RunPlain("StrHelko4.StrHelkoUpdate");
    host.session->updateRequest.reset();
}

// Keeps the dump's order, which is creation order, so callers can index the results by position.
std::vector<nlohmann::json> ElementsOf(const nlohmann::json& dump, std::int32_t macro, const std::string& op) {
    std::vector<nlohmann::json> out;
    for (const auto& e : dump["elements"])
        if (e["macro"] == macro && e["op"] == op) out.push_back(e);
    return out;
}

host::Point ToPoint(const nlohmann::json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

// A 5 ms timer polls for the active modal widget while f runs its modal loops; each message box is
// answered with Ok and its text, plus its icon when requested, is recorded in the order shown.
std::vector<std::string> CollectMessageBoxes(const std::function<void()>& f, std::vector<int>* icons) {
    std::vector<std::string> texts;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text().toStdString());
            if (icons) icons->push_back(static_cast<int>(box->icon()));
            box->done(QMessageBox::Ok);
        }
    });
    timer.start(5);
    f();
    return texts;
}

} // namespace helko::test
