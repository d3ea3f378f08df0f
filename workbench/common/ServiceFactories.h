// Creation of the common library's objects for one session; CommonUtils hands them to the component.
#pragma once

#include "component/host/Host.h"
#include "workbench/modelserver/Session.h"

#include <memory>

namespace wb {

// Parameter objects.
std::shared_ptr<host::ParamCtrl> MakeParamCtrl(std::shared_ptr<Session> session);
std::shared_ptr<host::ParamList> MakeParamList(std::shared_ptr<Session> session);
std::shared_ptr<host::ParamSet> MakeParamSet(std::shared_ptr<Session> session);
std::shared_ptr<host::DefaultsServer> MakeDefaultsServer(std::shared_ptr<Session> session);
std::shared_ptr<host::EventGate> MakeEventGate();

// Dialog services.
std::shared_ptr<host::TemplateManager> MakeTemplateManager(std::shared_ptr<Session> session);
std::shared_ptr<host::Translator> MakeTranslator(std::shared_ptr<Session> session);
std::shared_ptr<host::FormServices> MakeFormServices(std::shared_ptr<Session> session);
std::shared_ptr<host::BoltSelector> MakeBoltSelector(std::shared_ptr<Session> session);
// Sets the session's fillList hook: the model server's material and weld type lists reach the dialog's control.
void InstallListFilling(const std::shared_ptr<Session>& session);

// The factory the module receives: every new CommonUtils is bound to this session.
std::shared_ptr<host::HostFactory> MakeHostFactory(std::shared_ptr<Session> session);

} // namespace wb
