// Keeping the presentations in step with the document: per staircase fingerprints, per element redisplay.
#include "workbench/scene/ModelScene.h"

#include "workbench/records/ElementKinds.h"
#include "workbench/mesh/MeshSolids.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <Geom_Axis2Placement.hxx>
#include <Prs3d_LineAspect.hxx>
#include <gp_Ax2.hxx>

#include <map>
#include <vector>

namespace wb::scene {

namespace {

// Linear tolerance of the view's meshes: the exports' own.
double DeflectionFor(UnitSystem units) { return geometry::MeshDeflection(units == UnitSystem::Imperial ? 25.4 : 1.0); }

// Solids kept across syncs before the store starts afresh: what another document or many regenerations left.
constexpr std::size_t kKeptSolids = 50000;

// Points of the solid's mesh, at most about `most` of them, or its box's corners when it has no mesh: moved to
// where an element stands they bound it as tightly as its own box would. (A box moved with a turned element grows.)
std::vector<gp_Pnt> OutlinePoints(const TopoDS_Shape& solid, std::size_t most = 512) {
    std::vector<gp_Pnt> all;
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (mesh.IsNull()) continue;
        for (int i = 1; i <= mesh->NbNodes(); ++i) all.push_back(mesh->Node(i).Transformed(loc.Transformation()));
    }
    if (all.empty()) {
        Bnd_Box box;
        BRepBndLib::Add(solid, box);
        if (box.IsVoid()) return {};
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        for (const double x : {x0, x1})
            for (const double y : {y0, y1})
                for (const double z : {z0, z1}) all.emplace_back(x, y, z);
        return all;
    }
    const std::size_t step = (all.size() + most - 1) / most;
    std::vector<gp_Pnt> out;
    for (std::size_t i = 0; i < all.size(); i += step) out.push_back(all[i]);
    return out;
}

} // namespace

ModelScene::ModelScene(Handle(AIS_InteractiveContext) context, std::shared_ptr<const Catalogs> catalogs)
    : context_(std::move(context)), catalogs_(std::move(catalogs)), solids_(std::make_unique<geometry::SolidCache>()) {}

ModelScene::~ModelScene() { Clear(); }

Handle(AIS_Shape) ModelScene::SharedPresentation(const ElementShape& e) {
    // Alike elements share one solid placed many times; they share its presentation too, so its triangles are
    // turned into drawing arrays, uploaded and kept once however many elements show it.
    auto& p = shared_[{e.shape.TShape().get(), static_cast<int>(e.shape.Orientation()), e.kind}];
    if (!p.IsNull()) return p;
    p = new AIS_Shape(e.shape.Located(TopLoc_Location()));
    const auto rgb = geometry::KindColour(e.kind);
    p->SetColor(Quantity_Color(rgb[0], rgb[1], rgb[2], Quantity_TOC_sRGB));
    const auto& drawer = p->Attributes();
    drawer->SetFaceBoundaryDraw(true);
    drawer->SetFaceBoundaryAspect(new Prs3d_LineAspect(Quantity_NOC_GRAY20, Aspect_TOL_SOLID, 1.0));
    // Only edges where the surface folds: a rail is swept in pieces whose joins are smooth.
    drawer->SetFaceBoundaryUpperContinuity(GeomAbs_C0);
    // The same tolerance the worker meshed with, so the presentation takes that mesh as it is.
    drawer->SetTypeOfDeflection(Aspect_TOD_ABSOLUTE);
    drawer->SetMaximalChordialDeviation(deflection_);
    return p;
}

void ModelScene::Place(Shown& shown, const ElementShape& e) {
    if (shown.presentation.IsNull()) shown.presentation = new AIS_ConnectedInteractive();
    shown.presentation->Connect(SharedPresentation(e), e.shape.Location().Transformation());
    shown.shape = e.shape;
    shown.kind = e.kind;
}

void ModelScene::ForgetUnusedShared() {
    // A shared presentation no element is an instance of any more: only this table still holds it.
    for (auto it = shared_.begin(); it != shared_.end();)
        it = it->second->GetRefCount() <= 1 ? shared_.erase(it) : std::next(it);
}

SyncReport ModelScene::Sync(const geometry::ModelRecords& records) {
    SyncReport report;
    // Keys of kept solids do not cover the units, and the meshes are made for them.
    if (DeflectionFor(records.units) != deflection_ || solids_->shapes.Size() > kKeptSolids) {
        solids_ = std::make_unique<geometry::SolidCache>();
        shared_.clear();
    }
    deflection_ = DeflectionFor(records.units);
    std::map<int, std::map<int, geometry::ElementRecord>> fingerprints;
    for (const auto& [macro, elements] : ElementsByMacro(records)) {
        auto& f = fingerprints[macro];
        for (const auto* e : elements) f.emplace(e->id, *e);
    }
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (fingerprints.count(it->first)) {
            ++it;
            continue;
        }
        RemoveGroup(it->second, report);
        it = groups_.erase(it);
    }
    std::vector<int> changed;
    for (const auto& [macro, records] : fingerprints) {
        const auto g = groups_.find(macro);
        if (g == groups_.end() || g->second.records != records) changed.push_back(macro);
    }
    if (changed.empty()) {
        ForgetUnusedShared();
        return report;
    }
    auto built = BuildStaircases(records, changed, *catalogs_, *solids_);
    for (auto& b : built) {
        report.messages += b.messages;
        report.rebuiltStaircases.push_back(b.macro);
        const int macro = b.macro;
        Replace(groups_[macro], fingerprints[macro], std::move(b), report);
    }
    ForgetUnusedShared();
    return report;
}

void ModelScene::Replace(Group& group, const std::map<int, geometry::ElementRecord>& records, StaircaseShapes built,
                         SyncReport& report) {
    // An element is redisplayed when its own record changed or a part its solid is cut or joined to did.
    std::set<int> dirty;
    for (const auto& [id, record] : records) {
        const auto old = group.records.find(id);
        if (old == group.records.end() || old->second != record) dirty.insert(id);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& e : built.elements)
            if (!dirty.count(e.id))
                for (int p : e.partners)
                    if (dirty.count(p)) {
                        dirty.insert(e.id);
                        grew = true;
                        break;
                    }
    }

    std::map<int, Shown> old;
    for (auto& s : group.elements) old.emplace(s.id, std::move(s));
    group.elements.clear();
    for (const auto& e : built.elements) {
        auto o = old.find(e.id);
        if (o != old.end() && !dirty.count(e.id) && o->second.kind == e.kind) {
            group.elements.push_back(std::move(o->second));
            old.erase(o);
            continue;
        }
        Shown s{e.id, e.kind, {}, {}};
        if (o != old.end()) {
            // The same presentation takes the new solid: a selection of it survives the regeneration.
            s.presentation = o->second.presentation;
            owners_.erase(s.presentation.get());
            old.erase(o);
            Place(s, e);
            context_->Redisplay(s.presentation, false);
        } else {
            Place(s, e);
            context_->Display(s.presentation, shaded_ ? AIS_Shaded : AIS_WireFrame, 0, false);
        }
        owners_[s.presentation.get()] = {e.id, built.macro};
        ++report.shownElements;
        group.elements.push_back(std::move(s));
    }
    for (auto& [id, s] : old) {
        owners_.erase(s.presentation.get());
        context_->Remove(s.presentation, false);
        ++report.removedElements;
    }
    group.records = records;
}

void ModelScene::RemoveGroup(Group& group, SyncReport& report) {
    for (auto& s : group.elements) {
        owners_.erase(s.presentation.get());
        context_->Remove(s.presentation, false);
        ++report.removedElements;
    }
    group.elements.clear();
    group.records.clear();
}

void ModelScene::Clear() {
    SyncReport ignored;
    for (auto& [macro, group] : groups_) RemoveGroup(group, ignored);
    groups_.clear();
    owners_.clear();
    shared_.clear();
    solids_ = std::make_unique<geometry::SolidCache>();
    if (!userAxes_.IsNull() && !context_.IsNull()) context_->Remove(userAxes_, false);
    userAxes_.Nullify();
}

void ModelScene::ShowUserAxes(const std::array<double, 3>& x, const std::array<double, 3>& y, double size) {
    const gp_Dir dx(x[0], x[1], x[2]);
    const gp_Dir dy(y[0], y[1], y[2]);
    Handle(Geom_Axis2Placement) placement = new Geom_Axis2Placement(gp_Ax2(gp::Origin(), dx.Crossed(dy), dx));
    if (userAxes_.IsNull()) {
        userAxes_ = new AIS_Trihedron(placement);
        userAxes_->SetDatumDisplayMode(Prs3d_DM_WireFrame);
        userAxes_->SetSize(size);
        context_->Display(userAxes_, 0, -1, false);
    } else {
        userAxes_->SetComponent(placement);
        userAxes_->SetSize(size);
        context_->Redisplay(userAxes_, false);
    }
}

void ModelScene::SetShaded(bool shaded) {
    shaded_ = shaded;
    for (auto& [macro, group] : groups_)
        for (auto& s : group.elements) context_->SetDisplayMode(s.presentation, shaded ? AIS_Shaded : AIS_WireFrame, false);
}

std::optional<int> ModelScene::ElementOf(const Handle(AIS_InteractiveObject)& object) const {
    const auto o = owners_.find(object.get());
    if (o == owners_.end()) return std::nullopt;
    return o->second.first;
}

std::optional<int> ModelScene::StaircaseOf(int element) const {
    for (const auto& [macro, group] : groups_)
        if (group.records.count(element)) return macro;
    return std::nullopt;
}

Handle(AIS_InteractiveObject) ModelScene::Presentation(int element) const {
    for (const auto& [macro, group] : groups_)
        for (const auto& s : group.elements)
            if (s.id == element) return Handle(AIS_InteractiveObject)(s.presentation);
    return {};
}

TopoDS_Shape ModelScene::ShapeOf(int element) const {
    for (const auto& [macro, group] : groups_)
        for (const auto& s : group.elements)
            if (s.id == element) return s.shape;
    return {};
}

std::string ModelScene::KindOf(int element) const {
    for (const auto& [macro, group] : groups_)
        for (const auto& s : group.elements)
            if (s.id == element) return s.kind;
    return {};
}

std::vector<int> ModelScene::Staircases() const {
    std::vector<int> out;
    for (const auto& [macro, group] : groups_)
        if (macro != 0) out.push_back(macro);
    return out;
}

std::vector<int> ModelScene::ElementsOf(int staircase) const {
    std::vector<int> out;
    const auto g = groups_.find(staircase);
    if (g != groups_.end())
        for (const auto& s : g->second.elements) out.push_back(s.id);
    return out;
}

std::size_t ModelScene::DisplayedCount() const {
    std::size_t n = 0;
    for (const auto& [macro, group] : groups_)
        for (const auto& s : group.elements) n += context_->IsDisplayed(s.presentation) ? 1 : 0;
    return n;
}

Bnd_Box ModelScene::Bounds() const {
    // Each distinct solid's outline taken once and moved to where its elements stand.
    std::map<const void*, std::vector<gp_Pnt>> own;
    Bnd_Box box;
    for (const auto& [macro, group] : groups_)
        for (const auto& s : group.elements) {
            auto [it, added] = own.try_emplace(s.shape.TShape().get());
            if (added) it->second = OutlinePoints(s.shape.Located(TopLoc_Location()));
            const gp_Trsf place = s.shape.Location().Transformation();
            for (const gp_Pnt& p : it->second) box.Add(p.Transformed(place));
        }
    return box;
}

} // namespace wb::scene
