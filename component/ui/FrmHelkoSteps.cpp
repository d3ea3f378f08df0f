// Step and profile selection: step databases and names with their radius and angle, profile and family lists, "More ...".
#include "component/command/MsgBox.h"
#include "component/ui/FrmHelkoDialog.h"

#include "component/command/Helpers.h"
#include "component/ui/ParamAccess.h"
#include "component/ui/Toolkit.h"

#include <QLocale>

#include <algorithm>
#include <cctype>

namespace helko::ui {
namespace {

using H = ClHelko;

std::shared_ptr<host::UserObjectDatabase> NewStepDatabase() {
    return host::Use(host::Use(State().objStructApp).UserObjects()).NewDatabase();
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

void FrmHelkoDialog::FillStepCombos() {
    std::shared_ptr<host::UserObjectDatabase> db;
    Try([&] { db = NewStepDatabase(); });
    GetStepDatabases();
    FillStepDbCombo(ui.cboStepDatabase);
    if (Text(&H::ctStepDatabase).empty()) ReadParam(&H::ctStepDatabase);
    Try([&] { GetUserObjDBName(db, vStepsDBNamesList, Text(&H::ctStepDatabase)); });
    Try([&] { ReadStepParams(host::Use(db).Name()); });
    FillStepNameCombo(ui.cboStepName);
    if (Text(&H::ctStepName).empty()) ReadParam(&H::ctStepName);
    SetStepInfo(Text(&H::ctStepName));
}

void FrmHelkoDialog::ReopenStoredStepDatabase() {
    Try([&] { objUserObjSrv = host::Use(State().objStructApp).UserObjects(); });
    Try([&] { objStepDb = host::Use(objUserObjSrv).NewDatabase(); });
    Try([&] { GetUserObjDBName(objStepDb, vStepsDBNamesList, Text(&H::ctStepDatabase)); });
    Try([&] { ReadStepParams(host::Use(objStepDb).Name()); });
    FillStepNameCombo(ui.cboStepName);
}

void FrmHelkoDialog::GetStepDatabases() {
    Try([&] {
        vStepsDBNamesList = host::Use(State().objFormServices).GetUserObjectDatabases("Helko", arrStepsDBDesc);
    });
}

host::Variant FrmHelkoDialog::GetUserObjDBName(std::shared_ptr<host::UserObjectDatabase>& dbUserObj,
                                               const host::Variant& vDBList, const std::string& sBoxDesc) {
    const std::int16_t last = GetUBound(vDBList);
    for (int i = 0; i <= last; ++i) {
        const std::string file = vDBList.List().at(i).ToText();
        host::Use(dbUserObj).Open(file);
        if (host::Use(dbUserObj).Caption() == sBoxDesc) {
            dbUserObj->Open(file);
            break;
        }
    }
    return {};
}

void FrmHelkoDialog::FillStepDbCombo(QComboBox* list) {
    if (!vStepsDBNamesList.IsList()) return;
    const QString current = list->currentText().trimmed();
    list->clear();
    const std::int16_t last = GetUBound(vStepsDBNamesList);
    for (int i = 0; i <= last; ++i)
        Try([&] { list->addItem(QString::fromStdString(Trim(arrStepsDBDesc.List().at(i).ToText()))); });
    const int found = list->findText(current, Qt::MatchExactly);
    if (found >= 0) list->setCurrentIndex(found);
    else if (list->count() > 0) list->setCurrentIndex(0);
}

void FrmHelkoDialog::FillStepNameCombo(QComboBox* list) {
    const QString current = list->currentText();
    list->clear();
    for (const StepInfo& step : arrSteps) list->addItem(QString::fromStdString(step.sStepName));
    const int found = list->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) list->setCurrentIndex(found);
    else if (list->count() > 0) list->setCurrentIndex(0);
}

void FrmHelkoDialog::SetStepInfo(const std::string& name) {
    const auto step = std::find_if(arrSteps.begin(), arrSteps.end(),
                                   [&](const StepInfo& s) { return s.sStepName == name; });
    if (step == arrSteps.end()) return;
    Try([&] { P(&H::ctInfStepRadius).SetNumber(step->dStepRadius, State().iLenDec); });
    Try([&] { P(&H::ctInfStepAngle).SetNumber(step->dStepAngle, 1); });
}

void FrmHelkoDialog::ReadStepParams(const std::string& databaseName) {
    try {
        auto db = NewStepDatabase();
        const host::Variant files = host::Use(db).ListDatabases("Helko", -1);
        if (GetUBound(files) >= 0) db->Open(!databaseName.empty() ? databaseName : files.List().at(0).ToText());
        const host::Variant names = db->ObjectNames();
        const std::int16_t last = GetUBound(names);
        if (last < 0) {
            arrSteps.clear();
            return;
        }
        arrSteps.assign(static_cast<std::size_t>(last) + 1, StepInfo{});
        for (int i = 0; i <= last; ++i) {
            const std::string name = names.List().at(i).ToText();
            db->SelectObject(name);
            auto def = db->SelectedObject();
            StepInfo& step = arrSteps[static_cast<std::size_t>(i)];
            step.sStepName = name;
            step.dStepRadius = host::Use(def).Radius();
            step.dStepAngle = NormalizeDecimal(GetParamValue(def->Params(), "a").ToText());
            step.bStepMetric = def->Units() == 1;
        }
        ConvertStepUnits();
    } catch (...) {
        RecordCurrentException();
        helko::MsgBox("Error in ReadStepParams: Err = " + std::to_string(Err().Number) + " : " + Err().Description);
    }
}

void FrmHelkoDialog::ConvertStepUnits() {
    const host::Variant& m = State().vMeasurement;
    const bool imperial = m.IsEmpty() || (m.IsNumeric() && m.ToNumber() == 0);
    const bool metric = m.IsNumeric() && m.ToNumber() == 1;
    for (StepInfo& step : arrSteps) {
        if (imperial && step.bStepMetric) step.dStepRadius /= 25.4;
        else if (metric && !step.bStepMetric) step.dStepRadius *= 25.4;
    }
}

host::Variant FrmHelkoDialog::GetParamValue(const std::vector<std::shared_ptr<host::UserObjectParam>>& parameters,
                                            const std::string& name) {
    const std::string wanted = Upper(Trim(name));
    for (const auto& parameter : parameters)
        if (Upper(Trim(host::Use(parameter).Name())) == wanted) return parameter->Value();
    return std::string();
}

double FrmHelkoDialog::NormalizeDecimal(const std::string& text) {
    QString t = QString::fromStdString(text);
    const QString separator = DecimalSeparator();
    t.replace(QLatin1Char('.'), separator).replace(QLatin1Char(','), separator);
    bool ok = false;
    const double value = QLocale().toDouble(t.trimmed(), &ok);
    if (!ok) throw host::HostError(host::errTypeMismatch, "Type mismatch");
    return value;
}

QString FrmHelkoDialog::DecimalSeparator() {
    const QString half = QLocale().toString(0.5);
    return half.mid(1, half.size() - 2);
}

bool FrmHelkoDialog::ComboHasText(const QString& text, QComboBox* list) {
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

bool FrmHelkoDialog::IsListedProfileKind(std::int32_t kind) { return kind == 36; }

void FrmHelkoDialog::SecUpdate(QComboBox* list) {
    std::shared_ptr<host::ProfileList> profiles;
    std::int32_t count = 0;
    Try([&] { profiles = host::Use(State().objStructApp).Profiles(); });
    Try([&] { count = host::Use(profiles).Count(); });
    const QString remembered = list->count() > 0 ? list->currentText() : QString();
    list->clear();
    for (std::int32_t i = 0; i < count; ++i) {
        if (TryCondition([&] { return IsListedProfileKind(profiles->Kind(i)); }))
            Try([&] { list->addItem(QString::fromStdString(profiles->Name(i))); });
    }
    if (list->count() == 0) return;
    if (ComboHasText(remembered, list)) list->setCurrentIndex(list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else list->setCurrentIndex(0);
}

void FrmHelkoDialog::cboStepDatabase_Change() {
    if (Quiet()) return;
    bFromCode = true;
    std::shared_ptr<host::UserObjectDatabase> db;
    Try([&] { db = NewStepDatabase(); });
    ReadParam(&H::ctStepDatabase);
    Try([&] { GetUserObjDBName(db, vStepsDBNamesList, Text(&H::ctStepDatabase)); });
    Try([&] { ReadStepParams(host::Use(db).Name()); });
    FillStepNameCombo(ui.cboStepName);
    ReadParam(&H::ctStepName);
    StepNameReaction();
    bFromCode = false;
}

void FrmHelkoDialog::cboStepName_Change() {
    if (Quiet()) return;
    bFromCode = true;
    ReadParam(&H::ctStepName);
    StepNameReaction();
    bFromCode = false;
}

void FrmHelkoDialog::StepNameReaction() {
    SetStepInfo(Text(&H::ctStepName));
    ShowParam(&H::ctInfStepRadius);
    ShowParam(&H::ctInfStepAngle);
    SetParam(&H::ctInfStrCaseDiam, 2 * Num(&H::ctInfStepRadius), State().iLenDec);
    arrLock[1] = true;
    UpdateLockArr(false, true);
    Try([&] { P(&H::ctStepsAngleDiff).SetNumber(Num(&H::ctInfStepAngle), -1); });
    ShowParam(&H::ctStepsAngleDiff);
    dAbsSumAng = AngleSum();
    RecalcFromStepsAngle(dAbsSumAng);
    RefrCon();
}

void FrmHelkoDialog::btnConstTubeMenProfiles_Click() { ManageProfiles(); }

void FrmHelkoDialog::CommandButton2_Click() { ManageProfiles(); }

void FrmHelkoDialog::ManageProfiles() {
    hide();
    Try([] { host::Use(State().objModelServer).ManageProfiles(); });
    for (QComboBox* list : {ui.cboConstTubeProf, ui.cboHandrailProfile, ui.cboLowerRailProfile,
                            ui.cboMiddleRailProfile, ui.cboPostsProfile})
        SecUpdate(list);
    ShowAgain();
}

void FrmHelkoDialog::btnConstTubeMenFamilies_Click() { ManageFamilies(); }

void FrmHelkoDialog::btnStepMenFamilies_Click() { ManageFamilies(); }

void FrmHelkoDialog::CommandButton1_Click() { ManageFamilies(); }

void FrmHelkoDialog::ManageFamilies() {
    hide();
    Try([] { host::Use(State().objModelServer).ManageFamilies(); });
    FillFamilies();
    ShowAgain();
}

void FrmHelkoDialog::FillFamilies() {
    const std::pair<std::vector<QComboBox*>*, const char*> collections[] = {
        {&colConstTubeFam, "Profile"},   {&colStepFam, "Additional Elements"}, {&colPostsFamily, "Profile"},
        {&colHandrailFamily, "Profile"}, {&colMiddleRailFamily, "Profile"},    {&colLowerRailFamily, "Profile"}};
    for (const auto& [collection, category] : collections)
        Try([&] { host::Use(State().objFormServices).FillFamilyCombos(*collection, category); });
}

void FrmHelkoDialog::ShowAgain() {
    if (State().bAMacro) Try([&] { host::Use(State().objFormServices).ShowModeless(this); });
    else ShowModal();
}

void FrmHelkoDialog::CommandButton3_Click() {
    FrmRailingForm* railing = nullptr;
    Try([&] { railing = &FrmRailing(); });
    if (!railing) return;
    railing->dDiam = Num(&ClRailingConnection::ctRailingBoltsDiam);
    railing->sGra = Text(&ClRailingConnection::ctRailingBoltsGrade);
    railing->sBtxt = Text(&ClRailingConnection::ctRailingBoltParam);
    hide();
    if (State().bAMacro) {
        Try([&] { host::Use(State().objFormServices).ShowModeless(railing->Widget()); });
    } else {
        Try([] { host::Use(host::Use(State().objStructApp).Output()).Show(""); });
        railing->Show(true);
    }
}

} // namespace helko::ui
