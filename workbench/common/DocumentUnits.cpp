// Reads "MEASUREMENT" through the CAD application objects, so the rule matches what the component sees.
#include "workbench/common/DocumentUnits.h"

#include "component/host/Host.h"
#include "workbench/common/BoltRules.h"
#include "workbench/modelserver/HostApps.h"

namespace wb {

UnitSystem DocumentUnits(const std::shared_ptr<Session>& session) {
    if (!session || !session->document) return UnitSystem::Imperial;
    try {
        auto app = MakeCadApp(session);
        auto doc = host::Use(app).ActiveDocument();
        return UnitsOfMeasurement(host::Use(doc).GetVariable("MEASUREMENT"));
    } catch (const std::exception&) {
        return UnitSystem::Imperial;
    }
}

} // namespace wb
