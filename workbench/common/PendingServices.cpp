// Temporary stand-ins until the model-side and dialog services are merged.
#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/common/SessionDocument.h"
#include "workbench/modelserver/ModelFactories.h"

namespace wb {
std::shared_ptr<host::ModelServer> MakeModelServer(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::IdList> MakeIdList(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::ObjectUtils> MakeObjectUtils(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::LocalCS> MakeLocalCS() { return {}; }
std::shared_ptr<host::GeomUtils> MakeGeomUtils(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::TemplateManager> MakeTemplateManager(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::Translator> MakeTranslator(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::FormServices> MakeFormServices(std::shared_ptr<Session>) { return {}; }
std::shared_ptr<host::BoltSelector> MakeBoltSelector(std::shared_ptr<Session>) { return {}; }
void ShowHelpTopic(std::shared_ptr<Session>, host::WindowHandle, std::int32_t) {}
void EndDocumentCommand(Session&) {}
bool ModelObjectExists(Session&, host::ElementId) { return false; }
} // namespace wb
