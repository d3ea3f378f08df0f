// STEP AP214 written straight into the stream, without the writer's statistics on standard output.
#include "workbench/geometry/Exporters.h"
#include "workbench/geometry/XcafModel.h"

#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <XSControl_WorkSession.hxx>

#include <mutex>
#include <stdexcept>

namespace wb::geometry {

namespace {

// The kernel's default messenger prints transfer reports on standard output; our output is the caller's.
void QuietKernelMessages() {
    // std::call_once removes the printers a single time per process, even when several exports
    // start at once; later calls skip the lambda.
    static std::once_flag once;
    std::call_once(once, [] {
        const Handle(Message_Messenger)& m = Message::DefaultMessenger();
        m->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
}

} // namespace

void WriteStep(const ModelSolids& model, std::ostream& out) {
    QuietKernelMessages();
    // The Interface_Static values below are process-wide, so each export sets them again for its
    // own model's units.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    // Imperial models get INCH and all others MM. The file unit and the kernel's working unit are
    // set to the same value, so lengths are written as they stand, without scaling.
    Interface_Static::SetCVal("write.step.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");

    STEPCAFControl_Writer writer;
    // Names and colours on the XCAF labels are carried into the STEP entities.
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    const XcafDocument doc(model);
    // A failed transfer throws before anything reaches `out`.
    if (!writer.Transfer(doc.Get(), STEPControl_AsIs)) throw std::runtime_error("the STEP transfer failed");

    // The transferred model is printed straight to the stream through StepData_StepWriter, not
    // written to a file by name.
    STEPControl_Writer& step = writer.ChangeWriter();
    const Handle(StepData_StepModel) stepModel = step.Model();
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(step.WS()->Protocol());
    StepData_StepWriter sw(stepModel);
    sw.SendModel(protocol);
    if (!sw.Print(out)) throw std::runtime_error("writing STEP failed");
}

} // namespace wb::geometry
