// The staircase dialog as a form: loading and unloading, its opening, first layout and closing, and control access.
#include "component/ui/FrmHelkoDialog.h"

#include "component/access/ClHelko_Access.h"
#include "component/command/Helpers.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/Toolkit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

namespace helko::ui {
namespace {
// The QPointer becomes null by itself once the dialog object is destroyed, so the next FrmHelko()
// builds a new form.
QPointer<FrmHelkoDialog> g_form;
} // namespace

FrmHelkoForm& FrmHelko() {
    if (!g_form) {
        // The form is the default instance before its opening runs, so code the opening reaches finds it.
        auto* form = new FrmHelkoDialog();
        g_form = form;
        form->UserForm_Initialize();
    }
    return *g_form;
}

// The closing runs while the form is still registered; the pointer is cleared before deleteLater,
// so a reference made meanwhile loads a fresh form. Deletion waits for the event loop, so handlers
// of this form that are still running keep a live object; in a macro run the command is closed as
// well.
void UnloadFrmHelko() {
    if (!g_form) return;
    FrmHelkoDialog* form = g_form;
    form->UserForm_Terminate();
    g_form = nullptr;
    State().bFrmHelkoLoaded = false;
    form->hide();
    // Until it is deleted the closed form is nobody: not found by its name, deaf to its controls.
    form->setObjectName(QString());
    form->deleteLater();
    if (State().bAMacro) CloseCommand();
}

// In a macro run the host shows the form modeless and this returns at once; otherwise Show(true)
// returns only when the form is hidden or unloaded.
void ShowFrmHelko() {
    if (State().bAMacro) {
        Try([] { host::Use(State().objFormServices).ShowModeless(FrmHelko().Widget()); });
    } else {
        FrmHelko().Show(true);
    }
}

// The constructor only builds the widgets, pictures and handlers; the opening
// (UserForm_Initialize) is run separately by FrmHelko() after the pointer is set.
FrmHelkoDialog::FrmHelkoDialog() {
    ui.setupUi(this);
    LoadPictures(this);
    // The database descriptions are long: the drop-down is wider than the box (63.5 mm).
    ui.cboStepDatabase->view()->setMinimumWidth(PointsToPixels(this, 180));
    ConnectHandlers();
}

FrmHelkoDialog::~FrmHelkoDialog() = default;

void FrmHelkoDialog::UserForm_Initialize() {
    auto& st = State();
    // 1
    st.bFrmHelkoLoaded = true;
    // bInitializing stays true until step 20, so anything reading it during the fills below sees
    // the opening in progress.
    bInitializing = true;
    bFromCode = false;
    // 2
    double left = 0, top = 0;
    bool found = false;
    Try([&] { host::Use(st.objUtils).LoadDialogPos(left, top, found); });
    // Without a saved position the form opens at 200, 200.
    if (found) Move(left, top);
    else Move(200, 200);
    // 3
    Try([&] { objTranslator = host::Use(st.objUtils).Translator(); });
    Try([&] {
        const std::string tag = host::Use(objTranslator)
                                    .TranslateForm("StrHelko", this, "FrmHelko", Tag(this).toStdString(), "DELM");
        SetTag(this, QString::fromStdString(tag));
    });
    // 4
    ui.MultiPage->setCurrentIndex(0);
    // 5
    if (IsImperial(st.vMeasurement)) BindControlsImperial();
    else BindControlsMetric();
    // 6
    std::vector<std::shared_ptr<host::BoltSelector>> extraObjects;
    Try([&] { extraObjects.push_back(RConn().railingBolts); });
    // 7
    Try([&] { Flags = host::Use(st.objUtils).EventGate(); });
    Try([&] { objTemplates = host::Use(st.objUtils).Templates(); });
    // The owner goes into the templates as the staircase object; if the templates hand back
    // another object, it replaces the one in the shared state.
    Try([&] {
        std::shared_ptr<void> owner = st.objHelko;
        host::Use(objTemplates)
            .Init("StrHelko", Hk().param, extraObjects, ui.Tmpl_cbo, ui.DB_btn, ui.SaveAsTmpl_btn, owner);
        if (owner) st.objHelko = std::static_pointer_cast<ClHelko>(owner);
    });
    Try([&] { host::Use(objTemplates).Gate(Flags); });
    Try([&] { host::Use(Flags).Open(true); });
    Try([&] { host::Use(objTemplates).Form(this); });
    // 8
    for (QComboBox* list : {ui.cboConstTubeProf, ui.cboPostsProfile, ui.cboHandrailProfile, ui.cboMiddleRailProfile,
                            ui.cboLowerRailProfile})
        SecUpdate(list);
    // 9
    colConstTubeFam = {ui.cboConstTubeFam};
    colStepFam = {ui.cboStepFam};
    colPostsFamily = {ui.cboPostsFamily};
    colHandrailFamily = {ui.cboHandrailFamily};
    colMiddleRailFamily = {ui.cboMiddleRailFamily};
    colLowerRailFamily = {ui.cboLowerRailFamily};
    FillFamilies();
    // 10
    auto fillMaterials = [&] {
        Try([&] { host::Use(st.objModelServer).FillMaterials(ui.cboConstTubeMat, 1); });
        Try([&] { host::Use(st.objModelServer).FillMaterials(ui.cboBasePlateMat, 2); });
        Try([&] { host::Use(st.objModelServer).FillMaterials(ui.cboRailingMat, 1); });
    };
    fillMaterials();
    // 11
    host::Variant thicknesses;
    Try([&] { host::Use(st.objFormServices).GetThicknessList(thicknesses, st.vMeasurement, true); });
    // GetUBound gives the last index, and each item is added in its own Try, so a bad entry skips
    // only itself.
    for (int i = 0; i <= GetUBound(thicknesses); ++i)
        Try([&] { ui.cboBasePlateThick->addItem(QString::fromStdString(thicknesses.List().at(i).ToText())); });
    // 12
    for (QComboBox* list : {ui.cboBaseAngleFirstStep, ui.cboBaseAngleLastStep})
        for (const char* angle : {"0", "90", "180", "270"}) list->addItem(QString::fromLatin1(angle));
    // 13
    FillStepCombos();
    // 14
    if (st.bModify) {
        // For Modify, the existing object's stored parameters are exchanged into the list, and the
        // stored step database is reopened before step 15 transfers the parameters.
        Try([&] {
            std::shared_ptr<host::ParamCollection> list = Hk().param;
            host::Use(Hk().utils).ExchangeParams(Hk().lObjId, list, -1);
            if (auto back = std::dynamic_pointer_cast<host::ParamList>(list)) Hk().param = back;
        });
        ShowParam(&ClHelko::ctStepDatabase);
        ReopenStoredStepDatabase();
    }
    // 15
    Try([&] { host::Use(Hk().param).Transfer(false); });
    // 16
    for (QComboBox* list : {ui.cboConstTubeProf, ui.cboPostsProfile, ui.cboHandrailProfile, ui.cboMiddleRailProfile,
                            ui.cboLowerRailProfile, ui.cboConstTubeFam, ui.cboPostsFamily, ui.cboHandrailFamily,
                            ui.cboMiddleRailFamily, ui.cboLowerRailFamily, ui.cboStepDatabase, ui.cboStepName,
                            ui.cboStepFam})
        if (list->currentText().isEmpty() && list->count() > 0) list->setCurrentIndex(0);
    // 17
    ShowDirectionPicture();
    // defaultsExist is read once and steers steps 17 to 19; a new object without defaults gets its
    // material lists filled a second time.
    const bool defaultsExist = Get([&] { return host::Use(Hk().defServ).DefaultsExist(); });
    if (!defaultsExist && !st.bModify) fillMaterials();
    ShowStepsPicture(On(&ClHelko::ctLevLastStep));
    // 18
    Try([&] {
        // Referencing FrmRailing() loads that form, so the bolt selector can be bound to its
        // diameter and grade lists.
        auto& railing = FrmRailing();
        host::Use(RConn().railingBolts)
            .Init(railing.cboBoltsDiam(), railing.cboBoltsGrade(), Text(&ClRailingConnection::ctRailingBoltParam),
                  st.objModelServer, Hk().lObjId, 0, host::records::kRailingBolts);
    });
    Try([&] {
        std::int16_t toControls = 0;
        RConn().UpdateRailingConn(toControls);
    });
    // For a new object, saved defaults load the bolts into the selector and copy them into the
    // parameters; without defaults, the parameters set the selector instead.
    if (!st.bModify) {
        if (defaultsExist) {
            Try([&] { host::Use(Hk().defServ).LoadObject(RConn().railingBolts, 0); });
            Try([&] {
                P(&ClRailingConnection::ctRailingBoltsDiam).SetNumber(host::Use(RConn().railingBolts).Diameter(), -1);
            });
            Try([&] { P(&ClRailingConnection::ctRailingBoltsGrade).Value(host::Use(RConn().railingBolts).Grade()); });
        } else {
            Try([&] { host::Use(RConn().railingBolts).Diameter(Num(&ClRailingConnection::ctRailingBoltsDiam)); });
            Try([&] { host::Use(RConn().railingBolts).Grade(Text(&ClRailingConnection::ctRailingBoltsGrade)); });
        }
        ShowParam(&ClRailingConnection::ctRailingBoltsDiam);
        ShowParam(&ClRailingConnection::ctRailingBoltsGrade);
    }
    // 19
    if (!st.bModify && !defaultsExist) {
        Try([&] {
            auto* plateMat = FrmRailing().Widget()->findChild<QComboBox*>(QStringLiteral("cboPlateMat"));
            host::Use(st.objModelServer).FillMaterials(plateMat, 2);
        });
        ReadParam(&ClRailingConnection::ctPlateMat);
    }
    // 20
    bInitializing = false;
}

// Only the first layout brings the form to the front; later layouts return at once.
void FrmHelkoDialog::UserForm_Layout() {
    if (bLayoutDone) return;
    ui::BringToFront(this);
    bLayoutDone = true;
}

// The step database objects are released only in Modify; the position is saved for the next
// opening, and bUnloaded makes later close requests do nothing.
void FrmHelkoDialog::UserForm_Terminate() {
    auto& st = State();
    colStepFam.clear();
    colConstTubeFam.clear();
    vStepsDBNamesList = host::Variant();
    if (st.bModify) {
        objStepDb.reset();
        objUserObjSrv.reset();
    }
    objTemplates.reset();
    Flags.reset();
    objTranslator.reset();
    Try([&] { host::Use(st.objUtils).SaveDialogPos(Left(), Top()); });
    bUnloaded = true;
}

// A close request after the closing has run is ignored, so btnClose_Click runs at most once per
// form.
void FrmHelkoDialog::CloseRequested() {
    if (!bUnloaded) btnClose_Click();
}


} // namespace helko::ui
