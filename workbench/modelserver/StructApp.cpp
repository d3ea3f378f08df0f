// The structural application: its frame, stored objects, output, step databases and loaded profiles.
#include "workbench/modelserver/HostApps.h"

#include "workbench/catalogs/UserObjects.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/HostAppObjects.h"
#include "workbench/modelserver/HostSupport.h"
#include "workbench/modelserver/ModelFactories.h"


#include <iostream>

namespace wb {

namespace {

class WbOutput : public host::Output {
public:
    explicit WbOutput(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    void Show(const std::string& message) override {
        Fault("Output.Show");
        if (session_ && session_->output)
            session_->output(message);
        else
            std::cerr << message << '\n';
    }

private:
    std::shared_ptr<Session> session_;
};

// The profiles loaded in the document when the list was asked for.
class WbProfileList : public host::ProfileList {
public:
    explicit WbProfileList(std::vector<ProfileEntry> profiles) : profiles_(std::move(profiles)) {}

    std::int32_t Count() override {
        Fault("ProfileList.Count");
        return static_cast<std::int32_t>(profiles_.size());
    }

    std::int32_t Kind(std::int32_t index) override {
        Fault("ProfileList.Kind");
        return At(index).kind;
    }

    std::string Name(std::int32_t index) override {
        Fault("ProfileList.Name");
        return At(index).name;
    }

private:
    const ProfileEntry& At(std::int32_t index) const {
        if (index < 0 || index >= static_cast<std::int32_t>(profiles_.size()))
            throw host::HostError(host::errSubscript, "Subscript out of range");
        return profiles_[static_cast<std::size_t>(index)];
    }

    std::vector<ProfileEntry> profiles_;
};

} // namespace

void WbHostFrame::Activate() {
    Fault("HostFrame.Activate");
    ++activations;
}

void WbHostFrame::ActivateDialog(host::WindowHandle dialog) {
    Fault("HostFrame.ActivateDialog");
    dialogs.push_back(dialog);
}

std::shared_ptr<host::HostFrame> WbStructApp::MainFrame() {
    Fault("StructApp.MainFrame");
    return frame;
}

std::shared_ptr<host::ObjectServer> WbStructApp::ObjectServer() {
    Fault("StructApp.ObjectServer");
    return MakeObjectServer(session_);
}

std::shared_ptr<host::Output> WbStructApp::Output() {
    Fault("StructApp.Output");
    return std::make_shared<WbOutput>(session_);
}

std::shared_ptr<host::UserObjectServices> WbStructApp::UserObjects() {
    Fault("StructApp.UserObjects");
    if (!session_ || !session_->catalogs) throw host::HostError(host::errHostFailure, "no catalogs are loaded");
    return MakeUserObjectServices(session_->catalogs);
}

std::shared_ptr<host::ProfileList> WbStructApp::Profiles() {
    Fault("StructApp.Profiles");
    auto& doc = SessionDocument(session_);
    return std::make_shared<WbProfileList>(DocumentCall([&] { return doc.LoadedProfiles(); }));
}

std::shared_ptr<host::StructApp> MakeStructApp(std::shared_ptr<Session> session) {
    return std::make_shared<WbStructApp>(std::move(session));
}

} // namespace wb
