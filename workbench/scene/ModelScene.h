// The document's elements as Open CASCADE presentations: one group per staircase, one instance per element of a
// presentation made once per distinct solid, coloured by kind; a sync rebuilds only the staircases whose elements
// changed and redisplays only those elements.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/scene/SolidBatch.h"

#include <AIS_ConnectedInteractive.hxx>
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <AIS_Trihedron.hxx>
#include <Bnd_Box.hxx>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace wb::scene {

// What one sync did.
struct SyncReport {
    std::vector<int> rebuiltStaircases;
    std::size_t shownElements = 0;    // presentations created or replaced
    std::size_t removedElements = 0;
    std::string messages;             // elements that could not be built
};

class ModelScene {
public:
    ModelScene(Handle(AIS_InteractiveContext) context, std::shared_ptr<const Catalogs> catalogs);
    ~ModelScene();
    ModelScene(const ModelScene&) = delete;
    ModelScene& operator=(const ModelScene&) = delete;

    // Brings the presentations to the state of the records (geometry::ReadModelRecords of the whole document).
    SyncReport Sync(const geometry::ModelRecords& records);
    // Removes every presentation.
    void Clear();
    // What the scene has built, kept for the next sync and for exports of the same document.
    geometry::SolidCache& Solids() { return *solids_; }

    // The user axes drawn at the origin.
    void ShowUserAxes(const std::array<double, 3>& x, const std::array<double, 3>& y, double size);

    void SetShaded(bool shaded);
    bool Shaded() const { return shaded_; }

    // Element shown by a presentation; staircase (macro object id) of an element, 0 for a loose one.
    std::optional<int> ElementOf(const Handle(AIS_InteractiveObject)& object) const;
    std::optional<int> StaircaseOf(int element) const;
    Handle(AIS_InteractiveObject) Presentation(int element) const;
    // The element's solid where it stands; null when it is not shown.
    TopoDS_Shape ShapeOf(int element) const;
    std::string KindOf(int element) const;
    std::vector<int> Staircases() const;
    std::vector<int> ElementsOf(int staircase) const;  // creation order
    std::size_t DisplayedCount() const;
    Bnd_Box Bounds() const;
    const Handle(AIS_InteractiveContext)& Context() const { return context_; }

private:
    struct Shown {
        int id = 0;
        std::string kind;
        TopoDS_Shape shape;
        Handle(AIS_ConnectedInteractive) presentation;
    };
    struct Group {
        std::map<int, geometry::ElementRecord> records;  // the staircase's fingerprint: a changed record is rebuilt
        std::vector<Shown> elements;
    };

    // The presentation every element of this kind with this solid is an instance of.
    Handle(AIS_Shape) SharedPresentation(const ElementShape& e);
    void Place(Shown& shown, const ElementShape& e);
    void ForgetUnusedShared();
    void Replace(Group& group, const std::map<int, geometry::ElementRecord>& records, StaircaseShapes built,
                 SyncReport& report);
    void RemoveGroup(Group& group, SyncReport& report);

    Handle(AIS_InteractiveContext) context_;
    std::shared_ptr<const Catalogs> catalogs_;
    std::map<int, Group> groups_;
    std::map<const AIS_InteractiveObject*, std::pair<int, int>> owners_;  // presentation -> (element, staircase)
    std::map<std::tuple<const void*, int, std::string>, Handle(AIS_Shape)> shared_;  // (solid, orientation, kind)
    Handle(AIS_Trihedron) userAxes_;
    bool shaded_ = true;
    double deflection_ = 0.5;
    std::unique_ptr<geometry::SolidCache> solids_;
};

} // namespace wb::scene
