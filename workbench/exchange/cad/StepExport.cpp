// STEP AP214 written straight into the stream, without the writer's statistics on standard output.
#include "workbench/exchange/cad/CadWriters.h"
#include "workbench/solids/Parallel.h"
#include "workbench/exchange/cad/StepAssembly.h"

#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <StepData_WriterLib.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace wb::geometry {

namespace {

// The kernel's default messenger prints transfer reports on standard output; our output is the caller's.
void QuietKernelMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        const Handle(Message_Messenger)& m = Message::DefaultMessenger();
        m->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
}

// The file's text as the kernel's writer lays it out, its entities put into text on every core: each writer
// takes a run of them and only reads the model, and the runs are printed in order.
void WriteStepText(const Handle(StepData_StepModel)& model, const Handle(StepData_Protocol)& protocol,
                   std::ostream& out) {
    StepData_StepWriter header(model);
    header.SendModel(protocol, true);
    out << "ISO-10303-21;\n";
    if (!header.Print(out)) throw std::runtime_error("writing STEP failed");
    out << "DATA;\n";

    const StepData_WriterLib lib(protocol);
    const int entities = model->NbEntities();
    const int runs = std::clamp(entities / 2000, 1, 64);
    std::vector<std::unique_ptr<StepData_StepWriter>> writers(runs);
    ParallelFor(writers.size(), [&](std::size_t r) {
        writers[r] = std::make_unique<StepData_StepWriter>(model);
        const int first = 1 + static_cast<int>(r) * entities / runs, last = (static_cast<int>(r) + 1) * entities / runs;
        for (int i = first; i <= last; ++i) writers[r]->SendEntity(i, lib);
    });
    for (auto& w : writers)
        if (!w->Print(out)) throw std::runtime_error("writing STEP failed");
    out << "ENDSEC;\nEND-ISO-10303-21;\n";
    if (!out) throw std::runtime_error("writing STEP failed");
}

} // namespace

void WriteStep(const ModelSolids& model, std::ostream& out) {
    QuietKernelMessages();
    STEPCAFControl_Controller::Init();  // the assembly's actor, for the writer made below
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");

    STEPControl_Writer step;
    TransferAssembly(model, step);
    const Handle(StepData_StepModel) stepModel = step.Model();
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(step.WS()->Protocol());
    WriteStepText(stepModel, protocol, out);
}

} // namespace wb::geometry
