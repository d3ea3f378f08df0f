// Window benchmarks: a document of 100 staircases opened and shown (target under 3 s), one staircase regenerated
// and shown again (under 300 ms), a click in the view selecting (under 50 ms), each also on 10 staircases to show
// how they grow. Needs a display with OpenGL.
#include "../BenchSupport.h"

#include "workbench/commands/Commands.h"
#include "workbench/scene/ModelScene.h"
#include "workbench/studio/MainWindow.h"
#include "workbench/studio/ModelView.h"

#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using helko::bench::TempDir;
using wb::studio::MainWindow;

// A document of `count` default staircases side by side, made once through the commands service.
const std::filesystem::path& DocumentOf(int count) {
    static std::map<int, std::filesystem::path> made;
    if (auto it = made.find(count); it != made.end()) return it->second;
    const auto dir = TempDir("studio");
    setenv("HELKO_CONFIG_DIR", (dir / "config").c_str(), 1);
    wb::commands::DocumentRef doc{dir / "bench.helko", nullptr};
    helko::bench::CreateStaircases(doc, count, 10, {"chkGenRailing=1"});
    return made[count] = doc.file;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A window on the display, its view ready to draw.
std::unique_ptr<MainWindow> ShownWindow() {
    auto w = std::make_unique<MainWindow>();
    w->resize(1200, 800);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) throw std::runtime_error("the window was never shown");
    for (int i = 0; i < 500 && !w->View()->isValid(); ++i) QTest::qWait(10);
    return w;
}

// Until what the document holds is drawn: pending events handled and one frame painted.
void Drawn(MainWindow& w) {
    QCoreApplication::processEvents();
    w.View()->repaint();
}

void BM_OpenStaircasesShown(benchmark::State& state) {
    helko::bench::EnsureApplication(true);
    const auto& doc = DocumentOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = ShownWindow();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!w->OpenDocument(doc).isEmpty()) throw std::runtime_error("the document did not open");
        w->FitAll();
        Drawn(*w);
        state.SetIterationTime(Since(start));
        state.counters["shown"] = static_cast<double>(w->Scene().DisplayedCount());
        state.PauseTiming();
        w->close();
        w.reset();
        state.ResumeTiming();
    }
}

void BM_RegeneratedStaircaseShown(benchmark::State& state) {
    helko::bench::EnsureApplication(true);
    auto w = ShownWindow();
    if (!w->OpenDocument(DocumentOf(static_cast<int>(state.range(0)))).isEmpty())
        throw std::runtime_error("the document did not open");
    Drawn(*w);
    const int staircase = w->Scene().Staircases().front();
    w->SelectStaircase(staircase);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w->Action("actionUpdate")->trigger();
        Drawn(*w);
        state.SetIterationTime(Since(start));
    }
    w->close();
}

void BM_ClickSelects(benchmark::State& state) {
    helko::bench::EnsureApplication(true);
    auto w = ShownWindow();
    if (!w->OpenDocument(DocumentOf(static_cast<int>(state.range(0)))).isEmpty())
        throw std::runtime_error("the document did not open");
    w->FitAll();
    Drawn(*w);
    // Two staircases clicked in turn where their first element shows, so that every click changes the selection.
    const auto staircases = w->Scene().Staircases();
    const auto onScreen = [&](int staircase) {
        Bnd_Box box;
        BRepBndLib::Add(w->Scene().ShapeOf(w->Scene().ElementsOf(staircase).front()), box);
        const gp_Pnt centre((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
        return w->View()->PositionOf(centre) / w->View()->devicePixelRatioF();
    };
    const int first = staircases.front(), second = staircases.back();
    const QPoint at[2] = {onScreen(first), onScreen(second)};
    int turn = 0;
    for (auto _ : state) {
        const int expected = turn % 2 ? second : first;
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(w->View(), Qt::LeftButton, Qt::NoModifier, at[turn++ % 2]);
        state.SetIterationTime(Since(start));
        if (w->SelectedStaircase() != expected) state.SkipWithError("the click did not select the staircase under it");
        state.PauseTiming();
        Drawn(*w);
        state.ResumeTiming();
    }
    w->close();
}

} // namespace

BENCHMARK(BM_OpenStaircasesShown)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RegeneratedStaircaseShown)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClickSelects)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
