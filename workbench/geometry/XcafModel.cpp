// Filling an XCAF document with the element solids, their names and their kind colours.
#include "workbench/geometry/XcafModel.h"

#include "workbench/geometry/ElementKinds.h"

#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace wb::geometry {

// Each element's solid becomes its own top-level shape label in a new XCAF document, carrying the
// element's name and its kind's colour.
XcafDocument::XcafDocument(const ModelSolids& model) {
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    app->NewDocument("MDTV-XCAF", doc_);
    const Handle(TDocStd_Document)& doc = doc_;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    for (const ElementSolid& s : model.solids) {
        // With false the shape is not expanded into an assembly, so each element stays one free
        // shape.
        const TDF_Label label = shapes->AddShape(s.shape, false);
        TDataStd_Name::Set(label, TCollection_ExtendedString(s.name.c_str()));
        const auto c = KindColour(s.kind);
        // KindColour's three components are read as RGB, and the colour is set as the generic
        // colour of the whole shape.
        colours->SetColor(label, Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB), XCAFDoc_ColorGen);
    }
}

// The document is closed through the application that made it. The handle is null if NewDocument
// never filled it.
XcafDocument::~XcafDocument() {
    if (!doc_.IsNull()) XCAFApp_Application::GetApplication()->Close(doc_);
}

} // namespace wb::geometry
