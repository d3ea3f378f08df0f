// STEP through the XCAF reader: assemblies walked down to their leaves, names from the instance or its product.
#include "StepReadBack.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace geometry_fixture {

namespace {

// Returns the label's own name attribute as ASCII text, or an empty string when the label has
// none, so callers can test for emptiness and fall back to another name.
std::string NameOf(const TDF_Label& label) {
    Handle(TDataStd_Name) name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
    return TCollection_AsciiString(name->Get()).ToCString();
}

// Recurses from one label down to the leaf shapes, carrying the placement built up so far. Each
// leaf is stored under the first non-empty name among the label's own, the instance's and the
// product's. An instance named "Tube-1" of product "Tube" lands under "Tube-1", and an unnamed
// instance of it lands under "Tube". Leaves sharing a key are appended, and a leaf with no name at
// all goes under the empty key.
void Walk(const Handle(XCAFDoc_ShapeTool)& tool, const TDF_Label& label, const TopLoc_Location& placed,
          const std::string& instanceName, std::map<std::string, std::vector<TopoDS_Shape>>& out) {
    TDF_Label shapeLabel = label;
    TopLoc_Location loc = placed;
    std::string name = instanceName;
    // An instance label only refers to its product. The product label is what gets tested for
    // being an assembly and supplies the geometry, while the instance supplies its placement and
    // name.
    if (XCAFDoc_ShapeTool::IsReference(label)) {
        tool->GetReferredShape(label, shapeLabel);
        // The parent placement is applied outside the instance's own, so nested assembly offsets
        // add up from the root down.
        loc = placed * XCAFDoc_ShapeTool::GetLocation(label);
        if (name.empty()) name = NameOf(label);
    }
    if (XCAFDoc_ShapeTool::IsAssembly(shapeLabel)) {
        TDF_LabelSequence components;
        XCAFDoc_ShapeTool::GetComponents(shapeLabel, components);
        // Children get the composed placement but an empty name, so an assembly instance's name
        // never replaces the names of the parts inside it. OCCT sequences are 1-based.
        for (int i = 1; i <= components.Length(); ++i) Walk(tool, components.Value(i), loc, {}, out);
        return;
    }
    const std::string productName = NameOf(shapeLabel);
    const std::string key = !NameOf(label).empty() ? NameOf(label) : !name.empty() ? name : productName;
    // Moved applies the accumulated placement, so each stored shape sits in model coordinates
    // rather than in its product's local frame.
    out[key].push_back(XCAFDoc_ShapeTool::GetShape(shapeLabel).Moved(loc));
}

// Sums the signed volumes of the tetrahedra from the origin to each mesh triangle, p·(q×r)/6; for
// the triangle (1,0,0),(0,1,0),(0,0,1) that is 1/6. Over a closed mesh wound outward the extra
// origin terms cancel, leaving the enclosed volume. Faces without a triangulation are skipped and
// add nothing.
double SignedVolume(const TopoDS_Shape& shape) {
    double v = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull()) continue;
        // Triangulation nodes are stored in the face's local frame, so each one is moved by the
        // face location before use.
        const gp_Trsf t = loc.Transformation();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a, b, c;
            tri->Triangle(i).Get(a, b, c);
            // A reversed face's triangles are wound against its outward side, and swapping two
            // corners flips the sign back.
            if (reversed) std::swap(b, c);
            const gp_XYZ p = tri->Node(a).Transformed(t).XYZ(), q = tri->Node(b).Transformed(t).XYZ(),
                         r = tri->Node(c).Transformed(t).XYZ();
            v += p.Dot(q.Crossed(r)) / 6;
        }
    }
    return v;
}

// The mesher stores its triangulations on the shape's faces, which is where SignedVolume and
// UnmeshedFaces later read them. The mesher object itself is discarded at once.
void MeshCoarse(const TopoDS_Shape& shape) {
    IMeshTools_Parameters p;
    p.Deflection = 0.1;
    p.Angle = 0.5;
    // Relative makes the 0.1 deflection a fraction of each edge's size rather than a length in
    // model units; the angle is in radians.
    p.Relative = true;
    BRepMesh_IncrementalMesh(shape, p);
}

} // namespace

// The reader works on files, so the text is written to a temporary file named by process id and
// call counter. That file is read into a fresh XCAF document, the document is walked from its
// top-level shapes, and then it is closed.
std::map<std::string, std::vector<TopoDS_Shape>> ReadStepByName(const std::string& stepText) {
    static int serial = 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("geometry-readback-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".step");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the reader opens it.
    std::ofstream(file, std::ios::binary) << stepText;
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    STEPCAFControl_Reader reader;
    // Name mode carries STEP product and instance names onto the labels that NameOf reads.
    reader.SetNameMode(true);
    const bool ok = reader.ReadFile(file.string().c_str()) == IFSelect_RetDone && reader.Transfer(doc);
    // Removed before the result is checked, so a failed read leaves no file behind.
    std::filesystem::remove(file);
    if (!ok) throw std::runtime_error("the STEP file could not be read back");
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    TDF_LabelSequence roots;
    tool->GetFreeShapes(roots);
    std::map<std::string, std::vector<TopoDS_Shape>> out;
    for (int i = 1; i <= roots.Length(); ++i) Walk(tool, roots.Value(i), TopLoc_Location(), {}, out);
    XCAFApp_Application::GetApplication()->Close(doc);
    return out;
}

double CoarseMeshVolume(const TopoDS_Shape& shape) {
    MeshCoarse(shape);
    return SignedVolume(shape);
}

// Counts the faces that have no triangulation, or an empty one, after the same coarse meshing.
int UnmeshedFaces(const TopoDS_Shape& shape) {
    MeshCoarse(shape);
    int n = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (tri.IsNull() || tri->NbTriangles() == 0) ++n;
    }
    return n;
}

} // namespace geometry_fixture
