// The CAD application, its document and selection, the structural application and its frame, output and cookie.
#pragma once

#include "Geometry.h"
#include "Variant.h"

#include <memory>
#include <string>

namespace host {

class ObjectServer;
class UserObjectServices;
class ProfileList;

class SelectedEntity {
public:
    virtual ~SelectedEntity() = default;
    virtual std::string KindName() = 0;     // "DeLMMdlConnection" for a macro object's drawing object
    virtual ElementId ObjectId() = 0;       // model object id
};

class SelectionSet {
public:
    virtual ~SelectionSet() = default;
    virtual std::int32_t Count() = 0;
    virtual std::shared_ptr<SelectedEntity> Item(std::int32_t index) = 0;  // 1-based
    virtual void Clear() = 0;
};

class CadDocument {
public:
    virtual ~CadDocument() = default;
    virtual Variant GetVariable(const std::string& name) = 0;
    virtual void BeginCommand() = 0;
    virtual void EndCommand() = 0;
    virtual void Redraw(std::int32_t mode) = 0;
    virtual std::shared_ptr<SelectionSet> PickFirstSelection() = 0;
};

class CadApp {
public:
    virtual ~CadApp() = default;
    virtual std::shared_ptr<CadDocument> ActiveDocument() = 0;
};

class HostFrame {
public:
    virtual ~HostFrame() = default;
    virtual void Activate() = 0;
    virtual void ActivateDialog(WindowHandle dialog) = 0;
};

class Output {
public:
    virtual ~Output() = default;
    virtual void Show(const std::string& message) = 0;
};

class StructApp {
public:
    virtual ~StructApp() = default;
    virtual std::shared_ptr<HostFrame> MainFrame() = 0;
    virtual std::shared_ptr<host::ObjectServer> ObjectServer() = 0;
    virtual std::shared_ptr<host::Output> Output() = 0;
    virtual std::shared_ptr<UserObjectServices> UserObjects() = 0;
    virtual std::shared_ptr<ProfileList> Profiles() = 0;
};

// The host's cookie of an advanced command.
class MacroCookie {
public:
    virtual ~MacroCookie() = default;
    virtual void SetActive(std::int32_t flag) = 0;
    virtual void RegisterCommand(const std::string& name, std::int32_t flags) = 0;
    // Queued on the host's event loop; the host calls QuorAMacro_RunCmd with the index later.
    virtual void PostCommand(std::int32_t cmdIdx) = 0;
    virtual void Finish() = 0;
};

} // namespace host
