// update --all over documents of 10, 100 and 1 000 staircases through the commands service: linear in their
// number (the complexity fit says so), with the progress line reported once per staircase.
#include "BenchSupport.h"

#include "workbench/commands/Commands.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

namespace cmd = wb::commands;

// A document with `count` default staircases side by side, made once per count through the component.
const std::filesystem::path& Document(int count) {
    static std::map<int, std::filesystem::path> made;
    if (auto it = made.find(count); it != made.end()) return it->second;
    helko::bench::EnsureApplication();
    const auto dir = helko::bench::TempDir("update-all");
    setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
    const auto file = dir / "stairs.helko";
    for (int i = 0; i < count; ++i) {
        cmd::CreateOptions o;
        o.document.file = file;
        const double x = 4000.0 * (i % 40), y = 4000.0 * (i / 40);
        o.points = {{x, y, 0.0}, {x, y, 3000.0}};
        if (cmd::Create(o, helko::bench::Dialogs()).outcome != cmd::Outcome::Done) throw std::runtime_error("creating a staircase failed");
    }
    return made[count] = file;
}

void BM_UpdateAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto& file = Document(count);
    std::size_t progressCalls = 0;
    cmd::Feedback feedback;
    feedback.progress = [&](std::size_t, std::size_t, const std::string&) { ++progressCalls; };
    for (auto _ : state) {
        cmd::UpdateOptions o;
        o.document.file = file;
        const auto r = cmd::Update(o, helko::bench::Dialogs(), feedback);
        if (r.updated.size() != static_cast<std::size_t>(count)) state.SkipWithError("not every staircase updated");
    }
    state.SetComplexityN(count);
    state.counters["staircases"] = count;
    state.counters["s_per_staircase"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["progress_per_staircase"] =
        static_cast<double>(progressCalls) / static_cast<double>(count * state.iterations());
}
BENCHMARK(BM_UpdateAll)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
