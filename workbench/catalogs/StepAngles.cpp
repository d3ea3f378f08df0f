// The step angle "a" of every step of a staircase step database, checked when the catalogue is read.
#include "workbench/catalogs/CatalogReaders.h"

#include "component/host/Variant.h"

#include <algorithm>
#include <cmath>

namespace wb::catalog {

void CheckStepAngles(const StepDatabase& database, const std::filesystem::path& file) {
    if (database.category != "Helko") return;
    for (const auto& step : database.objects) {
        const auto fail = [&](const std::string& why) {
            throw CatalogError(file.string() + ": step '" + step.name + "': " + why);
        };
        // Named as the dialog finds it: blanks around and letter case do not matter.
        const auto it = std::find_if(step.params.begin(), step.params.end(), [](const auto& p) {
            const auto b = p.first.find_first_not_of(" \t"), e = p.first.find_last_not_of(" \t");
            return b != std::string::npos && b == e && (p.first[b] == 'a' || p.first[b] == 'A');
        });
        if (it == step.params.end()) fail("no step angle 'a'");
        // Written with either decimal separator; the dialog reads both.
        std::string text = it->second;
        std::replace(text.begin(), text.end(), ',', '.');
        double a = 0;
        // The step distribution needs a step that turns by more than nothing and less than a quarter turn.
        if (!host::Variant::ParseNumber(text, a) || !std::isfinite(a))
            fail("step angle 'a' is not a number: '" + it->second.substr(0, 40) + "'");
        if (!(a > 0 && a < 90)) fail("step angle 'a' must be greater than 0 and less than 90 degrees");
    }
}

} // namespace wb::catalog
