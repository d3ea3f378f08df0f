// The railing connection dialog: loading, opening, binding of its fourteen parameters, bolts, OK and Close.
#include "component/ui/FrmRailingDialog.h"

#include "component/command/Helpers.h"
#include "component/ui/Toolkit.h"

#include <QPointer>

namespace helko::ui {
namespace {

using RC = ClRailingConnection;
QPointer<FrmRailingDialog> g_form;

host::BoltSelector& Bolts() { return host::Use(RConn().railingBolts); }

} // namespace

// g_form is set before UserForm_Initialize runs, so a call back into FrmRailing() made during
// initialisation returns this form instead of building a second one.
FrmRailingForm& FrmRailing() {
    if (!g_form) {
        auto* form = new FrmRailingDialog();
        g_form = form;
        form->UserForm_Initialize();
    }
    return *g_form;
}

// UserForm_Terminate runs first, so bUnloaded is set before anything else happens. Clearing g_form
// means the next FrmRailing() builds a fresh form. deleteLater postpones destruction until control
// returns to the event loop, so an unload started from one of this form's own handlers does not
// delete it while that handler is still running.
void UnloadFrmRailing() {
    if (!g_form) return;
    FrmRailingDialog* form = g_form;
    form->UserForm_Terminate();
    g_form = nullptr;
    form->hide();
    // Until it is deleted the closed form is nobody: not found by its name, deaf to its controls.
    form->setObjectName(QString());
    form->deleteLater();
}

// Each control signal goes through a lambda that checks bUnloaded, so a form that is unloaded but
// not yet deleted reacts to nothing. With this as the context object, the connections drop when
// the form is destroyed.
FrmRailingDialog::FrmRailingDialog() {
    ui.setupUi(this);
    LoadPictures(this);
    connect(ui.cboBoltsDiam, &QComboBox::currentTextChanged, this, [this] {
        if (!bUnloaded) cboBoltsDiam_Change();
    });
    connect(ui.cboBoltsGrade, &QComboBox::currentTextChanged, this, [this] {
        if (!bUnloaded) cboBoltsGrade_Change();
    });
    connect(ui.btnBoltSettings, &QPushButton::clicked, this, [this] {
        if (!bUnloaded) btnBoltSettings_Click();
    });
    connect(ui.btnOK, &QPushButton::clicked, this, [this] {
        if (!bUnloaded) btnOK_Click();
    });
    connect(ui.btnClose, &QPushButton::clicked, this, [this] {
        if (!bUnloaded) btnClose_Click();
    });
    connect(ui.btnHelp, &QPushButton::clicked, this, [this] {
        if (!bUnloaded) btnHelp_Click();
    });
}

FrmRailingDialog::~FrmRailingDialog() = default;

// bInitializing stays true for the whole body, so text changes caused by binding and list filling
// skip the bolt handlers' update work. Each host call sits in its own Try, so one failure does not
// stop the later steps.
void FrmRailingDialog::UserForm_Initialize() {
    auto& st = State();
    st.bFrmRailingLoaded = true;
    bInitializing = true;
    double left = 0, top = 0;
    bool found = false;
    Try([&] { host::Use(st.objUtils).LoadDialogPos(left, top, found); });
    // A stored dialog position is used when one was found; otherwise the form opens at 200, 200.
    if (found) Move(left, top);
    else Move(200, 200);
    Try([&] { objTranslator = host::Use(st.objUtils).Translator(); });
    Try([&] {
        const std::string tag = host::Use(objTranslator)
                                    .TranslateForm("StrHelko", this, "FrmRailing", Tag(this).toStdString(), "DELM");
        SetTag(this, QString::fromStdString(tag));
    });
    // The first tab is hidden and the second is selected, so only one page is reachable.
    ui.MultiPage1->setTabVisible(0, false);
    ui.MultiPage1->setCurrentIndex(1);
    // The unit system chooses each parameter's default value and unit label.
    if (IsImperial(st.vMeasurement)) BindControlsImperial();
    else BindControlsMetric();
    Try([&] { host::Use(st.objModelServer).FillMaterials(ui.cboPlateMat, 2); });
    host::Variant thicknesses;
    Try([&] { host::Use(st.objFormServices).GetThicknessList(thicknesses, st.vMeasurement, true); });
    // The loop runs inclusively from 0 to the upper bound. Each entry is added in its own Try, so
    // an entry that fails is skipped and the rest are still added.
    for (int i = 0; i <= GetUBound(thicknesses); ++i)
        Try([&] { ui.cboPlateThick->addItem(QString::fromStdString(thicknesses.List().at(i).ToText())); });
    bInitializing = false;
}

void FrmRailingDialog::BindControlsMetric() { BindControls(true); }

void FrmRailingDialog::BindControlsImperial() { BindControls(false); }

// For each connection member, the parameter row found by its id names the control to bind.
// Decimals are -1 for rows not shown with a unit label, st.iThickDec for rows marked
// Decimals::Thickness, and st.iLenDec otherwise.
void FrmRailingDialog::BindControls(bool metric) {
    namespace params = host::params;
    const auto& st = State();
    for (const auto& member : RC::Members()) {
        const auto& row = *params::FindParameter(member.id);
        auto* control = findChild<QWidget*>(QString::fromUtf8(row.control.data(), qsizetype(row.control.size())));
        const bool length = row.label == params::Label::Unit;  // else not shown as a number
        const std::int16_t decimals =
            !length ? -1 : row.decimals == params::Decimals::Thickness ? st.iThickDec : st.iLenDec;
        Try([&] {
            host::Use(Hk().param).Bind(RConn().*member.param, control, params::DefaultValue(row, metric),
                                       std::string(params::UnitLabel(row, metric)), row.id, true, false, decimals,
                                       length);
        });
        // The weld type is made text once its list is filled (below).
        if (row.valueType == params::ValueType::Text && !row.listCode)
            Try([&] { P(member.param).ValueType(host::vtText); });
    }
    // The hole diameter gets the bolt diameter as its minimum, so a hole cannot be smaller than
    // the bolt.
    Try([&] { P(&RC::ctHolesDiam).SetMin(Num(&RC::ctRailingBoltsDiam), true, true); });
    // A plate, its weld and its bolt spacing have a size: 0 or less builds nothing that holds.
    for (RcParam p : {&RC::ctPlateThick, &RC::ctPlateHeight, &RC::ctPlateLength, &RC::ctWeldThick, &RC::ctBoltsDist})
        Try([&] { P(p).SetMin(0, false, true); });
    // The order matters: the weld type becomes text, its list is filled, then item-code mode is
    // switched on.
    Try([&] { P(&RC::ctWeldType).ValueType(host::vtText); });
    Try([&] { host::Use(st.objModelServer).FillWeldTypes(ui.cboWeldType); });
    Try([&] { P(&RC::ctWeldType).ItemCodeMode(true); });
}

bool FrmRailingDialog::MainGateOpen() {
    // The staircase dialog is never loaded from here: without it there is no gate to pass.
    if (!State().bFrmHelkoLoaded) return false;
    return TryCondition([] { return host::Use(FrmHelko().Flags).Open(); });
}

// Two blocks can both run. The first needs a ready selector; the second needs an open main gate
// and a valid diameter. When both run, the hole diameter left in the control is the selector's
// HoleDiameter from the second block.
void FrmRailingDialog::cboBoltsDiam_Change() {
    const auto& st = State();
    if (TryCondition([] { return Bolts().Ready(); }) && !bInitializing) {
        ReadParam(&RC::ctRailingBoltsDiam);
        Try([&] { P(&RC::ctHolesDiam).SetMin(Num(&RC::ctRailingBoltsDiam), true, true); });
        Try([&] { Bolts().Diameter(Num(&RC::ctRailingBoltsDiam)); });
        Try([&] { P(&RC::ctHolesDiam).SetNumber(ConvertLength(10000, -1), -1); });
        ShowParam(&RC::ctHolesDiam);
    }
    if (!bInitializing && MainGateOpen() && Valid(&RC::ctRailingBoltsDiam)) {
        ReadParam(&RC::ctRailingBoltsDiam);
        const double d = Num(&RC::ctRailingBoltsDiam);
        Try([&] { P(&RC::ctHolesDiam).SetMin(d, true, true); });
        Try([&] { P(&RC::ctHolesDiam).SetNumber(Bolts().HoleDiameter(d, st.vMeasurement), -1); });
        ShowParam(&RC::ctHolesDiam);
    }
}

// The grade is passed to the selector only when the form is not initializing, the main gate is
// open, the grade is valid and the selector is ready.
void FrmRailingDialog::cboBoltsGrade_Change() {
    if (bInitializing || !MainGateOpen() || !Valid(&RC::ctRailingBoltsGrade)) return;
    if (!TryCondition([] { return Bolts().Ready(); })) return;
    ReadParam(&RC::ctRailingBoltsGrade);
    Try([] { Bolts().Grade(Text(&RC::ctRailingBoltsGrade)); });
}

// This form and the staircase form are both hidden while the bolt settings are shown. Afterwards
// the diameter is read back, the hole minimum is raised from it, and the form is shown again.
void FrmRailingDialog::btnBoltSettings_Click() {
    hide();
    if (State().bFrmHelkoLoaded) FrmHelko().Hide();
    Try([] { Bolts().ShowSettings(); });
    ReadParam(&RC::ctRailingBoltsDiam);
    Try([&] { P(&RC::ctHolesDiam).SetMin(Num(&RC::ctRailingBoltsDiam), true, true); });
    Try([&] {
        const double hole = Bolts().HoleDiameter(Num(&RC::ctRailingBoltsDiam), State().vMeasurement);
        // Only the text box receives the new hole diameter; the hole parameter gets just its new
        // minimum here.
        ui.txtHolesDiam->setText(QString::fromStdString(host::Variant::FormatNumber(hole)));
    });
    ShowThisAgain();
}

// UpdateRailingConn is called with the flag -1 named fromControls, while Close uses 0.
void FrmRailingDialog::btnOK_Click() {
    Try([] {
        std::int16_t fromControls = -1;
        RConn().UpdateRailingConn(fromControls);
    });
    ReturnToMainDialog();
}

// Close puts dDiam, sGra and sBtxt back into the diameter, grade and bolt parameters, hands
// diameter and grade to the selector, then calls UpdateRailingConn with 0.
void FrmRailingDialog::btnClose_Click() {
    // The diameter goes back with the thickness decimals it is shown with, so an inch bolt such as 0.625
    // is not rounded to another size.
    Try([&] { P(&RC::ctRailingBoltsDiam).SetNumber(dDiam, State().iThickDec); });
    Try([] { Bolts().Diameter(Num(&RC::ctRailingBoltsDiam)); });
    Try([] { P(&RC::ctHolesDiam).SetMin(Num(&RC::ctRailingBoltsDiam), true, true); });
    Try([&] { P(&RC::ctRailingBoltsGrade).Value(sGra); });
    Try([] { Bolts().Grade(Text(&RC::ctRailingBoltsGrade)); });
    Try([&] { P(&RC::ctRailingBoltParam).Value(sBtxt); });
    Try([] {
        std::int16_t toControls = 0;
        RConn().UpdateRailingConn(toControls);
    });
    ReturnToMainDialog();
}

void FrmRailingDialog::btnHelp_Click() {
    // The railing topic serves the only page the dialog shows.
    Try([&] { host::Use(State().objUtils).ShowHelp(hWnd(), "", 114); });
}

// Without a loaded staircase form the dialog is only hidden. In macro mode the staircase form is
// shown modeless; otherwise the output is shown with empty text, then the staircase form.
void FrmRailingDialog::ReturnToMainDialog() {
    hide();
    if (!State().bFrmHelkoLoaded) return;
    if (State().bAMacro) {
        Try([] { host::Use(State().objFormServices).ShowModeless(FrmHelko().Widget()); });
    } else {
        Try([] { host::Use(host::Use(State().objStructApp).Output()).Show(""); });
        FrmHelko().Show(true);
    }
}

// This mirrors ReturnToMainDialog: modeless in macro mode, modal otherwise.
void FrmRailingDialog::ShowThisAgain() {
    if (State().bAMacro) Try([&] { host::Use(State().objFormServices).ShowModeless(this); });
    else ShowModal();
}

// Only the first layout brings the form to the front.
void FrmRailingDialog::UserForm_Layout() {
    if (bLayoutDone) return;
    ui::BringToFront(this);
    bLayoutDone = true;
}

void FrmRailingDialog::UserForm_Terminate() {
    objTranslator.reset();
    State().bFrmRailingLoaded = false;
    bUnloaded = true;
}

// Closing from the window frame acts like the Close button unless the form is already unloaded.
void FrmRailingDialog::CloseRequested() {
    if (!bUnloaded) btnClose_Click();
}


} // namespace helko::ui
