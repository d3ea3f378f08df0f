// The running host: one open document, the catalogs, the user's settings folder and the host's interactive services.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/catalogs/Catalogs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wb {

class Document;

// One entry of a dialog's list control: the text shown and, where the list carries them, the item's code.
struct ListEntry {
    std::string text;
    std::optional<std::int32_t> code;
};

struct UpdateRequestData {
    host::ElementId objectId = 0;
    std::int32_t mode = 0;  // 1 = with welds
};

// Everything the host objects of one program run share. The app (or a test) fills it before loading the module.
struct Session {
    std::shared_ptr<Document> document;
    std::shared_ptr<const Catalogs> catalogs;

    // Per-user settings: last-used values, templates, dialog positions ($HELKO_CONFIG_DIR, else ~/.config/helko).
    std::filesystem::path configDir;

    // Output.Show; the command-line program writes to standard error.
    std::function<void(const std::string&)> output;
    // FormServices.GetPoint: the answer to a point prompt, empty when the user cancels.
    std::function<host::OptPoint(const std::string& prompt)> pointSource;
    // Queues work on the host's event loop (MacroCookie.PostCommand). Without it the work runs at once.
    std::function<void(std::function<void()>)> post;

    // The host's own dialogs that the model server opens (profile and family managers); set by the app.
    std::function<void()> manageProfiles;
    std::function<void()> manageFamilies;
    // Puts the entries the model server chose into a dialog's list control (FillMaterials, FillWeldTypes). The
    // control belongs to the dialogs' side, which sets this, so the model server never touches a widget.
    std::function<void(QComboBox* list, const std::vector<ListEntry>& entries)> fillList;

    std::optional<UpdateRequestData> updateRequest;  // CommonUtils.UpdateRequest
    bool weldsWanted = true;                         // CommonUtils.WeldsWanted
    bool ready = true;                               // CommonUtils.IsReady
    // Passes the model server asks for in one generation (ModelServer.AnotherPass); one is enough to replace
    // the elements, more exercise the id list's pass changes.
    std::int32_t passesPerGeneration = 1;

    // Generations committed in this session (IdList.Finish); HostRunner turns it into each run's outcome (ComponentRun).
    std::int64_t generationsFinished = 0;

    // Model-server calls refused since the generation under way began ("CreateMember: unknown profile 'X'").
    std::vector<std::string> refusedCalls;
    // The component carries on after a refused call and would keep a staircase without its tube or treads; the
    // host's commands set this false, so a generation with any refused call is rolled back instead of kept.
    bool keepIncompleteGenerations = true;
    // The refused calls of the last generation rolled back for them, and how many were.
    std::vector<std::string> droppedGenerationCalls;
    std::int64_t generationsDropped = 0;

    // Settings folder from the environment, created when missing.
    static std::filesystem::path DefaultConfigDir();
};

} // namespace wb
