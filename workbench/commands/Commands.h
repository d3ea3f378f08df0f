// The helko commands as plain calls: typed options in, typed results and messages out. The helko program, the
// window, the tests and the benchmarks all run commands through these. A command that runs the component takes
// what it runs it with as an argument: the dialogs' side for one with a dialog, the component's services (no
// application, no display) for one without.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/commands/CommandResult.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/checks/Check.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wb {
class ComponentServices;
class DialogSide;
class Document;
class FormatRegistry;
}
namespace wb::geometry {
struct SolidCache;
}

namespace wb::commands {

// The document a command works on: a file it opens and closes itself, or one the caller holds open.
struct DocumentRef {
    std::filesystem::path file;
    std::shared_ptr<Document> open;
};

// Answers a point prompt of the component; empty when the person cancels.
using PointSource = std::function<host::OptPoint(const std::string& prompt)>;

// How the staircase dialog is driven.
struct DialogDriving {
    std::vector<std::string> assignments;  // NAME=VALUE typed into the controls, in order
    bool apply = false;                    // Apply, then Close, instead of OK
    bool advanced = false;                 // advanced macro protocol (modeless dialog)
    bool person = false;                   // a person uses the dialog on the display; typed values still go first
};

struct NewOptions {
    std::filesystem::path file;
    UnitSystem units = UnitSystem::Metric;
};
Result New(const NewOptions&, const Feedback& = {});

struct CreateOptions {
    DocumentRef document;                      // a missing file is created with `units`
    std::vector<host::Point> points;           // answers to the point prompts, in order
    PointSource ask;                           // asked when the given points run out; none = cancel
    std::optional<std::pair<host::Vector, host::Vector>> ucs;  // the drawing's user axes, set first
    UnitSystem units = UnitSystem::Metric;
    std::optional<bool> welds;
    DialogDriving dialog;
};
struct ModifyOptions {
    DocumentRef document;
    host::ElementId staircase = 0;  // or any element of it (pre-selection)
    std::optional<bool> welds;
    DialogDriving dialog;
};
Result Create(const CreateOptions&, DialogSide&, const Feedback& = {});
Result Modify(const ModifyOptions&, DialogSide&, const Feedback& = {});

struct UpdateOptions {
    DocumentRef document;
    std::optional<host::ElementId> staircase;  // none: every staircase of the document
    std::optional<std::int32_t> mode;          // none: the weld mode each staircase was last generated with
};
struct UpdateResult : Result {
    std::vector<host::ElementId> updated, failed;
};
UpdateResult Update(const UpdateOptions&, ComponentServices&, const Feedback& = {});

// One staircase as helko list shows it.
struct StaircaseSummary {
    host::ElementId id = 0;
    host::Point position{};
    std::string levelDifference, steps, rotation;  // stored values as text
    bool left = false, railing = false;
    std::string mark;                              // the staircase's mark from the last shop package, if any
    std::string line;                              // the whole line helko list prints
};
struct ListResult : Result {
    std::vector<StaircaseSummary> staircases;
};
ListResult List(const DocumentRef&, const Feedback& = {});

struct DumpResult : Result {
    nlohmann::json model;
};
DumpResult Dump(const DocumentRef&, std::optional<host::ElementId> staircase, const Feedback& = {});

struct ExportOptions {
    DocumentRef document;
    std::string format;  // a name of the registry's: step, glb, stl, ifc, csv, svg (png where the program adds it)
    std::filesystem::path out;
    std::optional<host::ElementId> staircase;
    geometry::SolidCache* solids = nullptr;  // solids the caller keeps for this document (the window's)
    const FormatRegistry* formats = nullptr;  // the formats the caller offers; none: StandardFormats()
};
struct ExportResult : Result {
    std::filesystem::path written;
    std::size_t skipped = 0;  // elements left out
};
ExportResult Export(const ExportOptions&, const Feedback& = {});

// The shop package of the document's staircases (part marks, cut list, NC files, plate DXF, one STEP per part,
// manifest) written into a folder; the marks are kept in the document.
struct FabricateOptions {
    DocumentRef document;
    std::filesystem::path out;                 // the package's folder, made when missing
    std::optional<host::ElementId> staircase;  // none: every staircase
    bool renumber = false;                     // forget the marks given before and number afresh
    double bendRadius = 0;                     // bending sheets' die, centre-line radius; 0: three times the tube's size
    geometry::SolidCache* solids = nullptr;    // solids the caller keeps for this document (the window's)
};
struct FabricateResult : Result {
    std::vector<std::string> written;         // files written, relative to the folder
    std::vector<host::ElementId> leftOut;     // staircases that could not be built whole
    std::size_t parts = 0, assemblies = 0;    // part and assembly marks in the package
};
FabricateResult Fabricate(const FabricateOptions&, const Feedback& = {});

// Design checks: every rule of each code judged per staircase, on a document opened only for reading.
struct CheckOptions {
    DocumentRef document;
    std::optional<host::ElementId> staircase;  // none: every staircase of the document
    std::vector<std::string> codes;            // none: every shipped code
    bool suggest = false;                      // also designs that would pass (one staircase and one code)
};
// Outcome: Done when every rule passes, Failed when any fails, Refused when the check cannot run (then the
// reasons are the result's error messages; verdicts of staircases that could be measured are still there).
struct CheckResult : Result {
    checks::CheckResult verdicts;
};
CheckResult Check(const CheckOptions&, const Feedback& = {});

struct DeleteOptions {
    DocumentRef document;
    host::ElementId staircase = 0;
};
Result Delete(const DeleteOptions&, const Feedback& = {});

struct UserAxesOptions {
    DocumentRef document;
    host::Vector x{1, 0, 0}, y{0, 1, 0};
};
Result SetUserAxes(const UserAxesOptions&, const Feedback& = {});

// The dialog's controls as a new staircase would meet them: what --set NAME=VALUE can name.
struct ControlsOptions {
    UnitSystem units = UnitSystem::Metric;
    std::string form = "FrmHelko";  // or FrmRailing
};
struct ControlInfo {
    std::string name;
    std::string kind;                  // text box, list, editable list, check box, option button
    std::string value;                 // as a new staircase takes it (check boxes and options: 1 or 0)
    std::string range;                 // ">= 1 and <= 32767", empty when unbounded
    std::string unit;                  // the length unit label, empty for counts and angles without one
    std::vector<std::string> entries;  // a list's entries
    bool enabled = true;
};
struct ControlsResult : Result {
    std::vector<ControlInfo> controls;
};
ControlsResult Controls(const ControlsOptions&, DialogSide&, const Feedback& = {});

// The program's version, as helko --version prints it.
std::string VersionText();

} // namespace wb::commands
