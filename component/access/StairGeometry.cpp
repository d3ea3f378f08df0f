// ClHelko_Access: the step distribution, the rail-distance list and the lower rail's half depth.
#include "component/access/ClHelko_Access.h"

#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailingConnection.h"
#include "component/ui/Forms.h"

#include <cmath>
#include <cstdio>

using host::Use;

namespace helko {
namespace {

constexpr double kMaxSteps = 32767;  // the step count is a 16-bit whole number

void SetFromCode(bool on) {
    // Only a loaded dialog has handlers to keep idle; never load one just for this.
    if (State().bFrmHelkoLoaded) Try([&] { ui::FrmHelko().bFromCode = on; });
}

void Say(const std::string& text) {
    auto& s = State();
    Try([&] { Use(Use(s.objStructApp).Output()).Show(text); });
}

std::string WrittenDistance(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, RoundHalfEven(value, decimals));
    std::string text = buf;
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no "-0"
    return text;
}

} // namespace

void ClHelko_Access::PreGenerate() {
    auto& s = State();
    auto& h = Use(s.objHelko);
    const double u = IsImperial(s.vMeasurement) ? 25.0 : 1.0;

    SetFromCode(true);

    double a = 0, H = 0;
    Try([&] { a = Use(h.ctInfStepAngle).Number(); });
    if (a == 0) a = 22.5;
    Try([&] { H = Use(h.ctInfLevelDiff).Number(); });

    // A distribution needs a step that turns less than a quarter and a level to climb;
    // otherwise the search below never ends or ends with a step count of 0 or less.
    const char* refusal = nullptr;
    if (!(a > 0 && a < 90))
        refusal = "labErrStepAngle";
    else if (!(H > 0 && std::isfinite(H)))
        refusal = "labErrLevelDiff";

    double S = 90, k = 0, hh = 0;
    if (!refusal) {
        k = (S - a) / a;
        hh = H / k;
        while (hh > 200 / u || (k != std::nearbyint(k) && hh > 150 / u)) {
            // k grows with S, so once it passes the 16-bit range no later total rotation can fit.
            if (std::nearbyint(k) > kMaxSteps) break;
            S += 90;
            k = (S - a) / a;
            hh = H / k;
        }
        if (std::nearbyint(k) > kMaxSteps)
            refusal = "labErrManySteps";
        else if (std::nearbyint(k) < 1)
            refusal = "labErrFewSteps";
    }
    if (refusal) {
        // The texts are captions of the error form, so they are translated with it.
        std::string text = refusal;
        Try([&] { text = ui::FrmErrorsCaption(refusal); });
        Say(text);
        SetFromCode(false);
        return;
    }

    const auto n = static_cast<std::int16_t>(std::nearbyint(k));  // halves to the even neighbour
    hh = H / n;
    const double d = (S - a) / n;
    const double wholeS = std::nearbyint(S);
    const double L = std::fmod(360 - std::fmod(wholeS, 360), 360);
    const double F = 0;

    Try([&] { Use(h.ctInfStepsLevelDiff).SetNumber(hh, static_cast<std::int16_t>(s.iLenDec + 2)); });
    Try([&] { Use(h.ctStepsAngleDiff).SetNumber(d, 2); });
    Try([&] { Use(h.ctStepNumber).Integer(n); });
    Try([&] { Use(h.ctNumOfCoils).SetNumber(S / 360, 2); });
    Try([&] { Use(h.ctBaseAngleFirstStep).SetNumber(F, 0); });
    Try([&] { Use(h.ctBaseAngleLastStep).SetNumber(L, 0); });
    Try([&] { Use(h.ctSumTotRotAng).SetNumber(S, 0); });

    for (Param ClHelko::*m : {&ClHelko::ctInfStepsLevelDiff, &ClHelko::ctStepNumber, &ClHelko::ctStepsAngleDiff,
                              &ClHelko::ctNumOfCoils, &ClHelko::ctBaseAngleFirstStep, &ClHelko::ctBaseAngleLastStep,
                              &ClHelko::ctSumTotRotAng})
        Try([&] { Use(h.*m).Sync(false); });

    Try([&] { Use(h.ctInfStrCaseDiam).SetNumber(2 * Use(h.ctInfStepRadius).Number(), s.iLenDec); });
    Try([&] { Use(h.ctInfStrCaseDiam).Sync(false); });

    SetFromCode(false);
}

double ClHelko_Access::SumDist() {
    auto& h = Use(State().objHelko);
    host::Variant numbers;
    std::int16_t last = -1;
    Try([&] { Use(h.ctRailDists).SplitNumbers(Use(h.ctRailDists).Value().ToText(), numbers, last); });
    double sum = 0;
    for (int i = 0; i <= last; ++i) Try([&] { sum += numbers.List().at(i).ToNumber(); });
    return sum;
}

void ClHelko_Access::LoadListToControll(const host::Variant& vList) {
    auto& s = State();
    auto& h = Use(s.objHelko);
    const std::int16_t m = GetUBound(vList);
    std::string text;
    for (int i = 0; i <= m; ++i) {
        Try([&] { text += WrittenDistance(vList.List().at(i).ToNumber(), s.iLenDec) + " "; });
    }
    Try([&] { Use(h.ctRailDists).Value(host::Variant(text)); });
    Try([&] { Use(h.ctRailDists).Sync(false); });
}

double ClHelko_Access::GetHLR() {
    auto& s = State();
    auto& h = Use(s.objHelko);
    // A profile the model server cannot resolve leaves the previous extreme points.
    host::Point A{}, B{};
    std::string profile;
    Try([&] { profile = Use(h.ctPostsProfile).Value().ToText(); });
    Try([&] { Use(s.objModelServer).GetProfileBox(profile, A, B); });
    const double p = (std::fabs(A[2]) + std::fabs(B[2])) / 2;

    double R = p;
    Try([&] { R += Use(h.ctInfStepRadius).Number(); });
    Try([&] { R += Use(Use(s.objRailingConn).ctPlateThick).Number(); });

    Try([&] { profile = Use(h.ctLowerRailProfile).Value().ToText(); });
    Try([&] { Use(s.objModelServer).GetProfileBox(profile, A, B); });
    const double q = (std::fabs(A[2]) + std::fabs(B[2])) / 2;

    double slope = 0;
    Try([&] {
        slope = std::atan(Div(Use(h.ctInfStepsLevelDiff).Number(),
                              DegToRad(Use(h.ctStepsAngleDiff).Number()) * R));
    });
    return q / std::cos(slope);
}

void ClHelko_Access::UpgradeRailDists() {
    auto& s = State();
    auto& h = Use(s.objHelko);
    Try([&] { RewriteRailDists(); });
    Try([&] { ShiftFirstRailDist(); });
    Try([&] { Use(h.ctRailLowDist).SetNumber(Use(h.ctRailingHeight).Number() - SumDist(), s.iLenDec); });
}

void ClHelko_Access::RewriteRailDists() {
    auto& h = Use(State().objHelko);
    host::Variant first, second;
    std::int16_t last = -1;
    const std::string text = Use(h.ctRailDists).Value().ToText();
    Use(h.ctRailDists).SplitNumbers(text, first, last);
    Use(h.ctRailDists).SplitNumbers(text, second, last);
    // Older records list the distances from the handrail down; the current list runs upwards.
    for (int i = 0; i <= last; ++i) second.List().at(i) = first.List().at(last - i);
    LoadListToControll(second);
}

void ClHelko_Access::ShiftFirstRailDist() {
    auto& h = Use(State().objHelko);
    host::Variant numbers;
    std::int16_t last = -1;
    Use(h.ctRailDists).SplitNumbers(Use(h.ctRailDists).Value().ToText(), numbers, last);
    if (last < 0) return;
    numbers.List().at(0) = numbers.List().at(0).ToNumber() + GetHLR();
    LoadListToControll(numbers);
}

} // namespace helko
