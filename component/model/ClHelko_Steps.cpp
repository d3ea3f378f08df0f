// ClHelko: the steps - level difference, the step database by description, and the placement of every step.
#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"

#include <cmath>

using host::Use;

namespace helko {

// Opens each listed database from index 0 up to the upper bound and stops at the first whose
// description equals sBoxDesc, leaving dbUserObj open on it. If none matches, dbUserObj stays open
// on the last one opened. The returned Variant is always empty, so callers read the result from
// dbUserObj.
host::Variant ClHelko::GetUserObjDBName(std::shared_ptr<host::UserObjectDatabase>& dbUserObj,
                                        const host::Variant& vDBList, const std::string& sBoxDesc) {
    const std::int16_t last = GetUBound(vDBList);
    for (int i = 0; i <= last; ++i) {
        std::string file;
        Try([&] { file = vDBList.List()[static_cast<std::size_t>(i)].ToText(); });
        Try([&] { Use(dbUserObj).Open(file); });
        if (TryCondition([&] { return Use(dbUserObj).Description() == sBoxDesc; })) {
            Try([&] { Use(dbUserObj).Open(file); });
            break;
        }
    }
    return {};
}

void ClHelko::GenerateSteps() {
    auto& s = State();

    host::Variant descriptions;
    host::Variant dbList;
    Try([&] { dbList = Use(s.objFormServices).GetUserObjectDatabases("Helko", descriptions); });

    std::shared_ptr<host::UserObjectServices> services;
    std::shared_ptr<host::UserObjectDatabase> db;
    Try([&] { services = Use(s.objStructApp).UserObjects(); });
    Try([&] { db = Use(services).NewDatabase(); });

    std::string D;
    // GetUserObjDBName leaves db open on the chosen database; its Name becomes the D passed to
    // every CreateUserObject.
    Try([&] { GetUserObjDBName(db, dbList, Use(ctStepDatabase).Value().ToText()); });
    Try([&] { D = Use(db).Name(); });

    std::string N, family;
    std::int16_t n = 0;
    Try([&] { N = Use(ctStepName).Value().ToText(); });
    Try([&] { family = Use(ctStepFam).Value().ToText(); });
    Try([&] { n = Use(ctStepNumber).Integer(); });

    host::Point B{};
    Try([&] { B = Use(VCS).ToModel({0, 0, 0}, false); });

    double H = 0, S = 0, a = 0, F = 0;
    Try([&] { H = Use(ctInfLevelDiff).Number(); });
    Try([&] { S = Use(ctSumTotRotAng).Number(); });
    Try([&] { a = Use(ctInfStepAngle).Number(); });
    Try([&] { F = Use(ctBaseAngleFirstStep).Number(); });

    double h = 0, d = 0, f = 0;
    // Each step rises by h = H/n, so the first step sits h above the origin and step n sits at H.
    Try([&] { h = Div(H, n); });
    // Per-step turn d = (S - a)/n degrees and start angle f = a/2 + F. Example: S=360, a=30, n=11
    // and F=0 give d=30° and f=15°.
    Try([&] { d = DegToRad(Div(S - a, n)); });
    f = DegToRad(a / 2) + DegToRad(F);

    // An unreadable switch leaves sigma at -1, the same sense as a right turn.
    double sigma = -1;
    Try([&] { sigma = Use(ctDirLeft).Value().ToBool() ? 1.0 : -1.0; });

    d = sigma * d;
    f = sigma * f;
    // The first step's angle is f + d; with the example values and sigma=1 that is 45°.
    double theta = f + d;
    const host::Vector normal{0, 0, 1};

    // Loop counters are wider than the 16-bit counts they run to: at 32767 a 16-bit one wraps and never ends.
    for (int i = 1; i <= n; ++i) {
        B[2] = B[2] + h;
        if (i == 1) {
            // vDir keeps the first step's start edge, e = F + d in sense sigma; the example gives
            // 30°. The railing builds its handrail start and its system from this vector.
            const double e = theta - sigma * DegToRad(a / 2);
            vDir = {0, std::cos(e), std::sin(e)};
        }
        host::Vector direction{};
        // The direction rotates in the local y-z plane because local x is the stair axis.
        Try([&] { direction = Use(VCS).ToModel({0, std::cos(theta), std::sin(theta)}, true); });

        // The last step is skipped when ctLevLastStep is off, so arrStepIds gets one entry per
        // created step, not per loop index.
        const bool create = TryCondition([&] { return Use(ctLevLastStep).Value().ToBool() || i != n; });
        if (create) {
            arrStepIds.push_back(0);
            Try([&] {
                arrStepIds.back() = Use(s.objModelServer)
                                        .CreateUserObject(D, N, B, normal, direction, "", family, host::records::kStep);
            });
            Try([&] { Use(s.objModelServer).AddToMacroObject(lObjId, arrStepIds.back()); });
        }
        theta = theta + d;
    }

    db.reset();
    services.reset();
}

} // namespace helko
