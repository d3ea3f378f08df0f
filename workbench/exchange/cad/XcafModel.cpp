// Filling an XCAF document: one product per distinct solid, named and coloured by its kind, and one named,
// placed instance of it per element under a single assembly (treads, plates and bolt groups repeat).
#include "workbench/exchange/cad/XcafModel.h"

#include "workbench/records/ElementKinds.h"

#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <map>

namespace wb::geometry {

XcafDocument::XcafDocument(const ModelSolids& model) {
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    app->NewDocument("MDTV-XCAF", doc_);
    const Handle(TDocStd_Document)& doc = doc_;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    shapes->SetAutoNaming(false);

    const TDF_Label assembly = shapes->NewShape();
    TDataStd_Name::Set(assembly, "staircase");
    std::map<const void*, TDF_Label> products;
    for (const ElementSolid& s : model.solids) {
        const TopoDS_Shape own = s.shape.Located(TopLoc_Location());
        auto [it, added] = products.try_emplace(own.TShape().get());
        if (added) {
            it->second = shapes->AddShape(own, false, false);
            TDataStd_Name::Set(it->second, TCollection_ExtendedString(s.kind.c_str()));
            const auto c = KindColour(s.kind);
            colours->SetColor(it->second, Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB), XCAFDoc_ColorGen);
        }
        const TDF_Label instance = shapes->AddComponent(assembly, it->second, s.shape.Location());
        TDataStd_Name::Set(instance, TCollection_ExtendedString(s.name.c_str()));
    }
    shapes->UpdateAssemblies();
}

XcafDocument::~XcafDocument() {
    if (!doc_.IsNull()) XCAFApp_Application::GetApplication()->Close(doc_);
}

} // namespace wb::geometry
