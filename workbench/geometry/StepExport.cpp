// STEP AP214 written straight into the stream, without the writer's statistics on standard output.
#include "workbench/geometry/Exporters.h"
#include "workbench/geometry/SplitClosed.h"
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

#include <cmath>
#include <mutex>
#include <variant>
#include <stdexcept>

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

// The largest face a helix member's walls are cut into: about a seventh of the square of the section's girth,
// small enough that a reader meshing with coarse relative settings follows the round section within a few percent.
double HelixFaceArea(const SectionSpec& s) {
    const double girth = s.shape == SectionShape::CircularHollow ? M_PI * std::max(s.width, s.depth)
                                                                  : 2 * (s.width + s.depth);
    return girth > 0 ? girth * girth / 7 : 0.0;
}

// The model as STEP readers get it: a long wall swept along a helix is one face that a mesher working to a
// deflection relative to its size turns into a thin polygon, so those walls go out in pieces of a few girths.
ModelSolids WithHelixWallsInPieces(const ModelSolids& model, ShapeCache* kept) {
    ModelSolids out = model;
    ShapeCache local;
    ShapeCache& split = kept ? *kept : local;  // rails alike are cut once, and stay one product
    for (auto& s : out.solids) {
        if (!s.axis || !std::holds_alternative<HelixRecord>(out.RecordOf(s).data)) continue;
        const TopoDS_Shape own = s.shape.Located(TopLoc_Location());
        const double area = HelixFaceArea(s.axis->section);
        const TopoDS_Shape pieces =
            split.Get(ShapeKey("step pieces", own) + ShapeKey("", {area}), [&] { return SplitClosedFaces(own, area); });
        s.shape = pieces.Moved(s.shape.Location());
    }
    return out;
}

} // namespace

void WriteStep(const ModelSolids& model, std::ostream& out, ShapeCache* kept) {
    QuietKernelMessages();
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", model.records.units == UnitSystem::Imperial ? "INCH" : "MM");

    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    const XcafDocument doc(WithHelixWallsInPieces(model, kept));
    if (!writer.Transfer(doc.Get(), STEPControl_AsIs)) throw std::runtime_error("the STEP transfer failed");

    STEPControl_Writer& step = writer.ChangeWriter();
    const Handle(StepData_StepModel) stepModel = step.Model();
    const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(step.WS()->Protocol());
    StepData_StepWriter sw(stepModel);
    sw.SendModel(protocol);
    if (!sw.Print(out)) throw std::runtime_error("writing STEP failed");
}

} // namespace wb::geometry
