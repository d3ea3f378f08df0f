// The common utilities of one command: readiness, shared services, new library objects, settings and help.
#include "workbench/common/CommonUtils.h"

#include "component/host/Host.h"
#include "workbench/common/DialogPositions.h"
#include "workbench/common/SessionDocument.h"
#include "workbench/common/StaircaseSupplies.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/dialogs/HelpWindow.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/ModelFactories.h"

namespace wb {

namespace {

class WbCommonUtils : public host::CommonUtils {
public:
    explicit WbCommonUtils(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    void Init(const std::shared_ptr<host::StructApp>& structApp, const std::shared_ptr<host::CadApp>& cadApp,
              bool& ok) override {
        Fault("CommonUtils.Init");
        structApp_ = structApp;
        cadApp_ = cadApp;
        ok = structApp_ && cadApp_;
    }

    bool IsReady() override {
        Fault("CommonUtils.IsReady");
        Session& s = host::Use(session_);
        if (!s.ready || s.document == nullptr) return false;
        // A command that could only build a fragment is refused before it starts, and says why.
        if (const auto missing = MissingStaircaseSupplies(s)) {
            if (s.output) s.output(*missing);
            return false;
        }
        return true;
    }

    void EndCommand() override {
        Fault("CommonUtils.EndCommand");
        EndDocumentCommand(host::Use(session_));
    }

    std::shared_ptr<host::ModelServer> ModelServer() override {
        Fault("CommonUtils.ModelServer");
        if (!modelServer_) modelServer_ = MakeModelServer(session_);
        return modelServer_;
    }

    std::shared_ptr<host::FormServices> FormServices() override {
        Fault("CommonUtils.FormServices");
        if (!formServices_) formServices_ = MakeFormServices(session_);
        return formServices_;
    }

    std::shared_ptr<host::GeomUtils> GeomUtils() override {
        Fault("CommonUtils.GeomUtils");
        if (!geomUtils_) geomUtils_ = MakeGeomUtils(session_);
        return geomUtils_;
    }

    std::shared_ptr<host::ParamCtrl> NewParam() override {
        Fault("CommonUtils.NewParam");
        return MakeParamCtrl(session_);
    }
    std::shared_ptr<host::ParamList> NewParamList() override {
        Fault("CommonUtils.NewParamList");
        return MakeParamList(session_);
    }
    std::shared_ptr<host::ParamSet> NewParamSet() override {
        Fault("CommonUtils.NewParamSet");
        return MakeParamSet(session_);
    }
    std::shared_ptr<host::DefaultsServer> NewDefaultsServer() override {
        Fault("CommonUtils.NewDefaultsServer");
        return MakeDefaultsServer(session_);
    }
    std::shared_ptr<host::ObjectUtils> NewObjectUtils() override {
        Fault("CommonUtils.NewObjectUtils");
        return MakeObjectUtils(session_);
    }
    std::shared_ptr<host::LocalCS> NewLocalCS() override {
        Fault("CommonUtils.NewLocalCS");
        return MakeLocalCS();
    }
    std::shared_ptr<host::IdList> NewIdList() override {
        Fault("CommonUtils.NewIdList");
        return MakeIdList(session_);
    }
    std::shared_ptr<host::BoltSelector> NewBoltSelector() override {
        Fault("CommonUtils.NewBoltSelector");
        return MakeBoltSelector(session_);
    }

    std::shared_ptr<host::TemplateManager> Templates() override {
        Fault("CommonUtils.Templates");
        return MakeTemplateManager(session_);
    }
    std::shared_ptr<host::Translator> Translator() override {
        Fault("CommonUtils.Translator");
        return MakeTranslator(session_);
    }
    std::shared_ptr<host::EventGate> EventGate() override {
        Fault("CommonUtils.EventGate");
        return MakeEventGate();
    }

    bool WeldsWanted() override {
        Fault("CommonUtils.WeldsWanted");
        return host::Use(session_).weldsWanted;
    }

    std::shared_ptr<host::UpdateRequest> UpdateRequest() override {
        Fault("CommonUtils.UpdateRequest");
        return MakeUpdateRequest(session_);
    }

    bool IsModelObject(host::ElementId id) override {
        Fault("CommonUtils.IsModelObject");
        return ModelObjectExists(host::Use(session_), id);
    }

    void LoadDialogPos(double& left, double& top, bool& found) override {
        Fault("CommonUtils.LoadDialogPos");
        const Session& s = host::Use(session_);
        const auto position = LoadDialogPosition(s.configDir, s.output);
        found = position.has_value();
        if (position) {
            left = position->left;
            top = position->top;
        }
    }

    void SaveDialogPos(double left, double top) override {
        Fault("CommonUtils.SaveDialogPos");
        SaveDialogPosition(host::Use(session_).configDir, {left, top});
    }

    void ShowHelp(host::WindowHandle window, const std::string& /*helpFile*/, std::int32_t topic) override {
        Fault("CommonUtils.ShowHelp");
        ShowHelpTopic(session_, window, topic);
    }

private:
    std::shared_ptr<Session> session_;
    std::shared_ptr<host::StructApp> structApp_;
    std::shared_ptr<host::CadApp> cadApp_;
    std::shared_ptr<host::ModelServer> modelServer_;
    std::shared_ptr<host::FormServices> formServices_;
    std::shared_ptr<host::GeomUtils> geomUtils_;
};

} // namespace

std::shared_ptr<host::CommonUtils> MakeCommonUtils(std::shared_ptr<Session> session) {
    return std::make_shared<WbCommonUtils>(std::move(session));
}

} // namespace wb
