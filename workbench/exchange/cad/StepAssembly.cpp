// Transferring the staircase as an assembly of shared products, then naming and colouring what the transfer made.
// The document-based writer does the same through an XCAF document, but builds the exchange graph of the whole
// file twice on the way, which costs more than the transfer itself.
#include "workbench/exchange/cad/StepAssembly.h"

#include "workbench/records/ElementKinds.h"

#include <BRep_Builder.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_ActorWrite.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPConstruct.hxx>
#include <STEPConstruct_DataMapOfAsciiStringTransient.hxx>
#include <STEPConstruct_DataMapOfPointTransient.hxx>
#include <STEPConstruct_Styles.hxx>
#include <StepData_StepModel.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepVisual_MechanicalDesignGeometricPresentationRepresentation.hxx>
#include <StepVisual_PresentationStyleAssignment.hxx>
#include <StepVisual_StyledItem.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_FinderProcess.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>
#include <XSControl_Controller.hxx>

#include <set>
#include <stdexcept>
#include <vector>

namespace wb::geometry {

namespace {

// The product the transfer made for a shape standing on its own (a part, or the assembly).
Handle(StepBasic_Product) ProductOf(const Handle(Transfer_FinderProcess)& fp, const TopoDS_Shape& shape) {
    Handle(StepShape_ShapeDefinitionRepresentation) sdr;
    if (!fp->FindTypedTransient(TransferBRep::ShapeMapper(fp, shape),
                                STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation), sdr))
        return {};
    const Handle(StepRepr_PropertyDefinition) property = sdr->Definition().PropertyDefinition();
    if (property.IsNull()) return {};
    const Handle(StepBasic_ProductDefinition) definition = property->Definition().ProductDefinition();
    if (definition.IsNull() || definition->Formation().IsNull()) return {};
    return definition->Formation()->OfProduct();
}

// The usage of a product the transfer made for a placed instance of it in the assembly.
Handle(StepBasic_ProductDefinitionRelationship) UsageOf(const Handle(Transfer_FinderProcess)& fp,
                                                        const TopoDS_Shape& placed) {
    Handle(StepShape_ContextDependentShapeRepresentation) cdsr;
    if (!fp->FindTypedTransient(TransferBRep::ShapeMapper(fp, placed),
                                STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation), cdsr))
        return {};
    const Handle(StepRepr_ProductDefinitionShape) pds = cdsr->RepresentedProductRelation();
    if (pds.IsNull()) return {};
    return pds->Definition().ProductDefinitionRelationship();
}

void Name(const Handle(StepBasic_Product)& product, const std::string& name) {
    if (product.IsNull()) return;
    const Handle(TCollection_HAsciiString) text = new TCollection_HAsciiString(name.c_str());
    product->SetId(text);
    product->SetName(text);
}

// The solids the transfer made of a part: the part itself, or each solid of a part made of several.
void RepresentationItems(const Handle(Transfer_FinderProcess)& fp, const TopoDS_Shape& shape,
                         std::vector<Handle(StepRepr_RepresentationItem)>& out) {
    TopLoc_Location loc;
    const Handle(StepRepr_RepresentationItem) item = STEPConstruct::FindEntity(fp, shape, loc);
    if (!item.IsNull()) {
        out.push_back(item);
        return;
    }
    if (shape.ShapeType() == TopAbs_COMPOUND)
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) RepresentationItems(fp, it.Value(), out);
}

} // namespace

void TransferAssembly(const ModelSolids& model, STEPControl_Writer& writer) {
    BRep_Builder b;
    TopoDS_Compound assembly;
    b.MakeCompound(assembly);
    // Each distinct solid with the first element showing it, in the records' order, so the file comes out the same
    // every time.
    std::set<const void*> seen;
    std::vector<const ElementSolid*> parts;
    for (const ElementSolid& s : model.solids) {
        if (s.shape.IsNull()) continue;
        b.Add(assembly, s.shape);
        if (seen.insert(s.shape.TShape().get()).second) parts.push_back(&s);
    }

    // The assembly's actor makes an assembly of the one compound registered as such, and a product of each shape
    // placed in it, shared by all its placements.
    // The actor belongs to the STEP controller, which every session shares: it is set back however the transfer ends.
    const Handle(STEPCAFControl_ActorWrite) actor =
        Handle(STEPCAFControl_ActorWrite)::DownCast(writer.WS()->NormAdaptor()->ActorWrite());
    if (actor.IsNull()) throw std::runtime_error("the STEP transfer failed: no assembly writer");
    struct AssemblyMode {
        const Handle(STEPCAFControl_ActorWrite)& actor;
        ~AssemblyMode() {
            actor->SetStdMode(true);
            actor->ClearMap();
        }
    } mode{actor};
    actor->SetStdMode(false);
    actor->ClearMap();
    actor->RegisterAssembly(assembly);
    // The styles tool builds the exchange graph of the session's model when it is made: made on the empty model, it
    // costs nothing, and it needs no graph for what is done with it below.
    STEPConstruct_Styles styles(writer.WS());
    if (writer.Transfer(assembly, STEPControl_AsIs, false) != IFSelect_RetDone)
        throw std::runtime_error("the STEP transfer failed");

    const Handle(Transfer_FinderProcess) fp = writer.WS()->TransferWriter()->FinderProcess();
    Name(ProductOf(fp, assembly), "staircase");
    for (const ElementSolid* s : parts) Name(ProductOf(fp, s->shape.Located(TopLoc_Location())), s->kind);
    for (const ElementSolid& s : model.solids) {
        if (s.shape.IsNull()) continue;
        const Handle(StepBasic_ProductDefinitionRelationship) usage = UsageOf(fp, s.shape);
        if (!usage.IsNull()) usage->SetName(new TCollection_HAsciiString(s.name.c_str()));
    }

    // Each part's colour, on its solids, in a presentation of its own.
    if (styles.FinderProcess() != fp) styles.Init(writer.WS());
    STEPConstruct_DataMapOfAsciiStringTransient predefined;
    STEPConstruct_DataMapOfPointTransient rgb;
    for (const ElementSolid* s : parts) {
        const TopoDS_Shape part = s->shape.Located(TopLoc_Location());
        const Handle(StepRepr_RepresentationContext) context = styles.FindContext(part);
        if (context.IsNull()) continue;
        std::vector<Handle(StepRepr_RepresentationItem)> items;
        RepresentationItems(fp, part, items);
        if (items.empty()) continue;
        const auto c = KindColour(s->kind);
        const Handle(StepVisual_Colour) colour =
            STEPConstruct_Styles::EncodeColor(Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB), predefined, rgb);
        styles.ClearStyles();
        for (const auto& item : items)
            styles.AddStyle(item, styles.MakeColorPSA(item, colour, colour, colour, 0.0), Handle(StepVisual_StyledItem)());
        Handle(StepVisual_MechanicalDesignGeometricPresentationRepresentation) presentation;
        if (styles.CreateMDGPR(context, presentation)) writer.Model()->AddWithRefs(presentation);
    }
}

} // namespace wb::geometry
