// The common utilities of one command, its update request, and the factory the host hands to the module.
#pragma once

#include "Geometry.h"

#include <memory>
#include <string>

namespace host {

class StructApp;
class CadApp;
class ModelServer;
class FormServices;
class GeomUtils;
class ParamCtrl;
class ParamList;
class ParamSet;
class DefaultsServer;
class ObjectUtils;
class LocalCS;
class IdList;
class BoltSelector;
class TemplateManager;
class Translator;
class EventGate;

// Tells an update run which stored object to regenerate and whether it should do so with welds.
class UpdateRequest {
public:
    virtual ~UpdateRequest() = default;
    virtual ElementId ObjectId() = 0;  // 0 = none
    virtual std::int32_t Mode() = 0;   // 1 = with welds
};

class CommonUtils {
public:
    virtual ~CommonUtils() = default;

    // TakeHost calls this right after NewCommonUtils, passing the same two host applications it
    // was given.
    virtual void Init(const std::shared_ptr<StructApp>& structApp, const std::shared_ptr<CadApp>& cadApp,
                      bool& ok) = 0;
    // The dialog drivers check this before BeginCommand; a false answer closes the command at
    // once.
    virtual bool IsReady() = 0;
    // In StartUpdate and CloseCommand this is called after the document's own EndCommand.
    virtual void EndCommand() = 0;

    // TakeServices reads these three once per command, and the command state holds the results
    // until CloseCommand.
    virtual std::shared_ptr<host::ModelServer> ModelServer() = 0;
    virtual std::shared_ptr<host::FormServices> FormServices() = 0;
    virtual std::shared_ptr<host::GeomUtils> GeomUtils() = 0;

    virtual std::shared_ptr<ParamCtrl> NewParam() = 0;
    virtual std::shared_ptr<ParamList> NewParamList() = 0;
    virtual std::shared_ptr<ParamSet> NewParamSet() = 0;
    virtual std::shared_ptr<DefaultsServer> NewDefaultsServer() = 0;
    virtual std::shared_ptr<ObjectUtils> NewObjectUtils() = 0;
    virtual std::shared_ptr<LocalCS> NewLocalCS() = 0;
    virtual std::shared_ptr<IdList> NewIdList() = 0;
    virtual std::shared_ptr<BoltSelector> NewBoltSelector() = 0;

    virtual std::shared_ptr<TemplateManager> Templates() = 0;
    virtual std::shared_ptr<host::Translator> Translator() = 0;
    virtual std::shared_ptr<host::EventGate> EventGate() = 0;

    virtual bool WeldsWanted() = 0;
    virtual std::shared_ptr<host::UpdateRequest> UpdateRequest() = 0;
    virtual bool IsModelObject(ElementId id) = 0;
    virtual void LoadDialogPos(double& left, double& top, bool& found) = 0;
    virtual void SaveDialogPos(double left, double top) = 0;
    virtual void ShowHelp(WindowHandle window, const std::string& helpFile, std::int32_t topic) = 0;
};

// Creating a new CommonUtils is the host's business; it registers this factory when it loads the module.
class HostFactory {
public:
    virtual ~HostFactory() = default;
    // Start.cpp calls this on a copy taken under its mutex, after StrHelko4_RegisterHost has
    // stored the factory.
    virtual std::shared_ptr<CommonUtils> NewCommonUtils() = 0;
};

} // namespace host
