// The dialog's template row: choose, save and manage named sets of parameter values.
#include "component/host/Host.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/dialogs/TemplateManageDialog.h"
#include "workbench/common/TemplateStore.h"
#include "workbench/faults/FaultPlan.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <optional>

namespace wb {

namespace {

// Closes the gate for the life of the guard and gives it back its former state.
class ClosedGate {
public:
    explicit ClosedGate(const std::shared_ptr<host::EventGate>& gate) : gate_(gate) {
        if (!gate_) return;
        try {
            wasOpen_ = gate_->Open();
            gate_->Open(false);
        } catch (const std::exception&) {
            gate_.reset();
        }
    }
    ~ClosedGate() {
        if (!gate_) return;
        try {
            gate_->Open(wasOpen_);
        } catch (const std::exception&) {
        }
    }
    ClosedGate(const ClosedGate&) = delete;
    ClosedGate& operator=(const ClosedGate&) = delete;

private:
    std::shared_ptr<host::EventGate> gate_;
    bool wasOpen_ = true;
};

class WbTemplateManager : public host::TemplateManager {
public:
    explicit WbTemplateManager(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    void Init(const std::string& project, const std::shared_ptr<host::ParamList>& params,
              const std::vector<std::shared_ptr<host::BoltSelector>>& extraObjects, QComboBox* templates,
              QWidget* manageButton, QWidget* saveButton, std::shared_ptr<void>& /*owner*/) override {
        Fault("TemplateManager.Init");
        params_ = params;
        extras_ = extraObjects;
        combo_ = templates;
        std::filesystem::path dir = session_ ? session_->configDir : std::filesystem::path();
        if (dir.empty()) dir = Session::DefaultConfigDir();
        store_.emplace(dir, project);

        connections_ = std::make_unique<QObject>();
        if (combo_) {
            Refill({});
            QObject::connect(combo_.data(), &QComboBox::activated, connections_.get(), [this](int index) {
                if (index > 0) Choose(combo_->itemText(index).toStdString());
            });
        }
        if (auto* b = qobject_cast<QAbstractButton*>(saveButton))
            QObject::connect(b, &QAbstractButton::clicked, connections_.get(), [this] { SaveAs(); });
        if (auto* b = qobject_cast<QAbstractButton*>(manageButton))
            QObject::connect(b, &QAbstractButton::clicked, connections_.get(), [this] { Manage(); });
    }

    void Gate(const std::shared_ptr<host::EventGate>& gate) override {
        Fault("TemplateManager.Gate");
        gate_ = gate;
    }

    void Form(QWidget* form) override {
        Fault("TemplateManager.Form");
        form_ = form;
    }

private:
    void Refill(const std::string& select) {
        if (!combo_ || !store_) return;
        combo_->clear();
        combo_->addItem(QString());  // no template chosen
        for (const auto& t : store_->Templates()) combo_->addItem(QString::fromStdString(t.name));
        const int i = combo_->findText(QString::fromStdString(select));
        combo_->setCurrentIndex(select.empty() || i < 0 ? 0 : i);
    }

    void Choose(const std::string& name) {
        const ParamTemplate* t = store_ ? store_->Find(name) : nullptr;
        if (!t) return;
        // The dialog's change handlers stay idle while the template is written.
        ClosedGate closed(gate_);
        for (std::size_t i = 0; i < t->objects.size() && i < extras_.size(); ++i) {
            if (!extras_[i]) continue;
            try {
                if (t->objects[i].diameter > 0) extras_[i]->Diameter(t->objects[i].diameter);
                if (!t->objects[i].grade.empty()) extras_[i]->Grade(t->objects[i].grade);
            } catch (const std::exception&) {
            }
        }
        if (!params_) return;
        // Some handlers act regardless of the gate and overwrite a neighbour's value; a second pass puts
        // the template's values back, and no longer changes the controls that already agree.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [id, value] : t->params) {
                try {
                    auto p = params_->Item(id);
                    if (!p) continue;
                    p->Value(value);
                    p->Sync(false);
                } catch (const std::exception&) {
                }
            }
    }

    void SaveAs() {
        if (!store_) return;
        QInputDialog ask(form_);
        ask.setObjectName("TemplateName");
        ask.setWindowTitle(QObject::tr("Save as template"));
        ask.setLabelText(QObject::tr("Template name:"));
        if (ask.exec() != QDialog::Accepted) return;
        const std::string name = TemplateStore::CleanName(ask.textValue().toStdString());
        if (name.empty()) return;
        if (store_->Find(name) &&
            QMessageBox::question(form_, ask.windowTitle(),
                                  QObject::tr("Replace the template \"%1\"?").arg(QString::fromStdString(name))) !=
                QMessageBox::Yes)
            return;

        ParamTemplate t;
        t.name = name;
        if (params_)
            for (std::int16_t id : params_->Ids()) {
                try {
                    auto p = params_->Item(id);
                    if (!p) continue;
                    p->Sync(true);
                    t.params[id] = p->Value();
                } catch (const std::exception&) {
                    // A control that cannot be read is left out; choosing the template leaves it as it is.
                }
            }
        for (const auto& e : extras_) {
            ParamTemplate::Object o;
            try {
                if (e) o = {e->Diameter(), e->Grade()};
            } catch (const std::exception&) {
            }
            t.objects.push_back(o);
        }
        store_->Put(std::move(t));
        try {
            store_->Save();
        } catch (const std::exception& e) {
            if (session_ && session_->output) session_->output(std::string("Template not saved: ") + e.what());
        }
        Refill(name);
    }

    void Manage() {
        if (!store_) return;
        const std::string current = combo_ ? combo_->currentText().toStdString() : std::string();
        TemplateManageDialog dialog(*store_, form_);
        dialog.exec();
        Refill(store_->Find(current) ? current : std::string());
    }

    std::shared_ptr<Session> session_;
    std::shared_ptr<host::ParamList> params_;
    std::vector<std::shared_ptr<host::BoltSelector>> extras_;
    std::shared_ptr<host::EventGate> gate_;
    QPointer<QComboBox> combo_;
    QPointer<QWidget> form_;
    std::optional<TemplateStore> store_;
    std::unique_ptr<QObject> connections_;  // ends the connections with the manager
};

} // namespace

std::shared_ptr<host::TemplateManager> MakeTemplateManager(std::shared_ptr<Session> session) {
    return std::make_shared<WbTemplateManager>(std::move(session));
}

} // namespace wb
