// The concrete host application objects behind MakeCadApp / MakeStructApp, with what they record for tests.
#pragma once

#include "component/host/Host.h"
#include "workbench/document/DocumentTypes.h"
#include "workbench/modelserver/Session.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wb {

// Sends variable reads, command bracketing and pre-selection reads to the session's document;
// Redraw only counts.
class WbCadDocument : public host::CadDocument {
public:
    explicit WbCadDocument(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    host::Variant GetVariable(const std::string& name) override;
    void BeginCommand() override;
    void EndCommand() override;
    void Redraw(std::int32_t mode) override;
    std::shared_ptr<host::SelectionSet> PickFirstSelection() override;

    // Public and never reset by the code shown, so it holds the total since construction.
    std::int32_t redraws = 0;  // Redraw calls

private:
    std::shared_ptr<Session> session_;
};

class WbCadApp : public host::CadApp {
public:
    // The session moves into the document; the application keeps no session of its own.
    explicit WbCadApp(std::shared_ptr<Session> session)
        : document(std::make_shared<WbCadDocument>(std::move(session))) {}
    std::shared_ptr<host::CadDocument> ActiveDocument() override;

    // Made once in the constructor; ActiveDocument hands out this same pointer.
    std::shared_ptr<WbCadDocument> document;  // one per application, so its counters add up
};

class WbHostFrame : public host::HostFrame {
public:
    void Activate() override;
    void ActivateDialog(host::WindowHandle dialog) override;

    std::int32_t activations = 0;                 // Activate calls
    std::vector<host::WindowHandle> dialogs;      // every ActivateDialog handle, in order
};

class WbStructApp : public host::StructApp {
public:
    // The frame is created here and lives as long as the application.
    explicit WbStructApp(std::shared_ptr<Session> session)
        : frame(std::make_shared<WbHostFrame>()), session_(std::move(session)) {}

    std::shared_ptr<host::HostFrame> MainFrame() override;
    std::shared_ptr<host::ObjectServer> ObjectServer() override;
    std::shared_ptr<host::Output> Output() override;
    std::shared_ptr<host::UserObjectServices> UserObjects() override;
    std::shared_ptr<host::ProfileList> Profiles() override;

    // Typed as WbHostFrame rather than the interface, so its activations and dialogs can be read
    // directly.
    std::shared_ptr<WbHostFrame> frame;

private:
    std::shared_ptr<Session> session_;
};

} // namespace wb
