// Form services: modeless display, hide-for-picking, point prompts, family and model server lists, thicknesses and
// step databases.
#include "component/host/Host.h"
#include "workbench/catalogs/ModelRange.h"
#include "workbench/common/DocumentUnits.h"
#include "workbench/common/PickingPrompt.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/common/SessionLists.h"
#include "workbench/faults/FaultPlan.h"

#include <QComboBox>
#include <QWidget>

#include <cmath>

namespace wb {

namespace {

std::string PointText(const host::Point& p) {
    std::string text = "(";
    // Each coordinate is formatted and cut to 24 characters, so one very long number cannot swamp
    // the message.
    for (int i = 0; i < 3; ++i) text += (i ? ", " : "") + host::Variant::FormatNumber(p[i]).substr(0, 24);
    return text + ")";
}

class WbFormServices : public host::FormServices {
public:
    explicit WbFormServices(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    void ShowModeless(QWidget* form) override {
        Fault("FormServices.ShowModeless");
        if (!form) throw host::HostError(host::errObjectNotSet, "Object variable or With block variable not set");
        // A child widget is made a top-level window first; otherwise show() would draw it inside
        // its parent.
        if (!form->isWindow()) form->setWindowFlag(Qt::Window, true);
        // Modality is changed only while hidden, since Qt applies it when a window is shown; an
        // already visible form keeps its modality and is just brought forward and activated.
        if (!form->isVisible()) form->setWindowModality(Qt::NonModal);
        form->show();
        form->raise();
        form->activateWindow();
    }

    void HideForPicking(QWidget* form, const std::string& prompt, bool advancedMacro) override {
        Fault("FormServices.HideForPicking");
        if (!form) throw host::HostError(host::errObjectNotSet, "Object variable or With block variable not set");
        if (session_ && session_->output) session_->output(prompt);
        // A plain macro is inside the form's modal loop: wait here so that loop stays alive.
        PickingPrompt::Start(form, QString::fromStdString(prompt), !advancedMacro);
    }

    host::OptPoint GetPoint(const std::string& prompt) override {
        Fault("FormServices.GetPoint");
        // No session or no point source gives no point, the same result a caller gets when a point
        // is refused below.
        if (!session_ || !session_->pointSource) return std::nullopt;
        const host::OptPoint point = session_->pointSource(prompt);
        // A point beyond the model's range is as good as no point: nothing may be built from it.
        if (point && !WithinModelRange(*point)) {
            // The limit is shown as symmetric bounds, with mm or in chosen by the document's unit
            // system.
            const std::string limit = host::Variant::FormatNumber(ModelRange(DocumentUnits(session_)));
            if (session_->output)
                session_->output("the point " + PointText(*point) + " is outside the model's range -" + limit + " to " +
                                 limit + (DocumentUnits(session_) == UnitSystem::Metric ? " mm" : " in"));
            return std::nullopt;
        }
        return point;
    }

    void FillFamilyCombos(const std::vector<QComboBox*>& lists, const std::string& category) override {
        Fault("FormServices.FillFamilyCombos");
        QStringList names;
        // The document's families, as the family manager has changed them.
        for (const auto& f : SessionFamilies(session_))
            if (f.category == category) {
                const QString n = QString::fromStdString(f.name);
                if (!names.contains(n)) names << n;
            }
        for (QComboBox* box : lists) {
            if (!box) continue;
            // Refilling after the family manager keeps the user's choice when it still exists.
            const QString current = box->currentText();
            box->clear();
            box->addItems(names);
            // If the previous text is gone, the box keeps whatever entry the refill left current.
            const int i = box->findText(current);
            if (i >= 0) box->setCurrentIndex(i);
        }
    }

    void GetThicknessList(host::Variant& thicknesses, const host::Variant& measurement, bool /*standard*/) override {
        Fault("FormServices.GetThicknessList");
        std::vector<host::Variant> out;
        if (session_ && session_->catalogs) {
            // Only a numeric, nonzero measurement selects metric thicknesses; a text, empty or
            // zero one gives the imperial list, and without catalogs the list is empty.
            const bool metric = measurement.IsNumeric() && measurement.ToNumber() != 0.0;
            const auto& list = metric ? session_->catalogs->metricPlateThicknesses
                                      : session_->catalogs->imperialPlateThicknesses;
            for (double t : list) out.emplace_back(t);
        }
        thicknesses = host::Variant(std::move(out));
    }

    host::Variant GetUserObjectDatabases(const std::string& category, host::Variant& descriptions) override {
        Fault("FormServices.GetUserObjectDatabases");
        std::vector<host::Variant> files, texts;
        if (session_ && session_->catalogs)
            for (const auto& db : session_->catalogs->stepDatabases)
                if (db.category == category) {
                    // Both lists are filled together, so descriptions[i] describes files[i]; both
                    // are empty without catalogs or matching databases.
                    files.emplace_back(db.file);
                    texts.emplace_back(db.description);
                }
        descriptions = host::Variant(std::move(texts));
        return host::Variant(std::move(files));
    }

private:
    bool WithinModelRange(const host::Point& p) const {
        const double range = ModelRange(DocumentUnits(session_));
        // Written as !(|c| <= range), so a NaN coordinate, for which every comparison is false,
        // also counts as outside; the range follows the document's unit system at each call.
        for (const double c : p)
            if (!(std::fabs(c) <= range)) return false;
        return true;
    }

    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<host::FormServices> MakeFormServices(std::shared_ptr<Session> session) {
    return std::make_shared<WbFormServices>(std::move(session));
}

void InstallListFilling(const std::shared_ptr<Session>& session) {
    if (!session) return;
    // The list starts over; entries with a code carry it as item data, where the dialogs read it back.
    session->fillList = [](QComboBox* list, const std::vector<ListEntry>& entries) {
        list->clear();
        for (const auto& entry : entries) {
            if (entry.code)
                list->addItem(QString::fromStdString(entry.text), *entry.code);
            else
                list->addItem(QString::fromStdString(entry.text));
        }
    };
}

} // namespace wb
