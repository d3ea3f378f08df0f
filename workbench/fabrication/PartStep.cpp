// One part alone in its own axes as a STEP file, named by its mark, for tube laser cutters and for checking.
#include "workbench/fabrication/PackageWriters.h"

#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <XSControl_WorkSession.hxx>

#include <mutex>
#include <stdexcept>

namespace wb::fabrication {

void WritePartStep(const Part& part, UnitSystem units, std::ostream& out) {
    // The translator's settings are global to the process: one part at a time.
    static std::mutex translator;
    const std::lock_guard lock(translator);
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        const Handle(Message_Messenger)& m = Message::DefaultMessenger();
        m->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
    // The settings exist only once the translator is set up: set earlier they are dropped, and an imperial part
    // would be written in inches under a millimetre header.
    STEPControl_Controller::Init();
    const char* unit = units == UnitSystem::Imperial ? "INCH" : "MM";
    if (!Interface_Static::SetCVal("write.step.schema", "AP214IS") || !Interface_Static::SetCVal("write.step.unit", unit) ||
        !Interface_Static::SetCVal("xstep.cascade.unit", unit))
        throw std::runtime_error("the STEP translator refused its settings");
    Interface_Static::SetCVal("write.step.product.name", part.mark.c_str());
    STEPControl_Writer writer;
    if (writer.Transfer(part.solid, STEPControl_AsIs) != IFSelect_RetDone)
        throw std::runtime_error("part " + part.mark + ": its solid could not be put into STEP");
    const Handle(StepData_StepModel) model = writer.Model();
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol());
    StepData_StepWriter text(model);
    text.SendModel(protocol);
    if (!text.Print(out)) throw std::runtime_error("writing STEP failed");
}

} // namespace wb::fabrication
