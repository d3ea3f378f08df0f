// The window's test fixture: real documents from the helko program, a real window on Xvfb.
#include "StudioFixture.h"

#include "workbench/interactive/DialogScript.h"

#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <cstdlib>

namespace studio_test {

using namespace wb::studio;

// Overwriting is on, so this process reads the workspace's config folder, the same one Helko
// passes to each child run.
void StudioTest::SetUp() { ::setenv("HELKO_CONFIG_DIR", (ws.dir / "config").c_str(), 1); }

void StudioTest::TearDown() {
    // The window is closed before it is destroyed, and the events queued by closing are handled
    // before the next test starts.
    if (window) window->close();
    window.reset();
    QApplication::processEvents();
}

helko::e2e::Result StudioTest::Helko(const std::vector<std::string>& args) {
    // The child runs offscreen with this test's config folder.
    auto r = helko::e2e::RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string(),
                                             "QT_QPA_PLATFORM=offscreen"});
    // A nonzero exit fails the test with the first argument and stderr, but the result is still
    // returned to the caller.
    EXPECT_EQ(r.code, 0) << "helko " << args.front() << ": " << r.err;
    return r;
}

std::string StudioTest::MakeStaircase(const std::string& name, const std::string& lower, const std::string& upper,
                                      const std::vector<std::string>& sets) {
    const auto doc = ws.Path(name);
    std::vector<std::string> args{"create", doc, "--lower", lower, "--upper", upper};
    // Each entry becomes its own pair of arguments; for example, {"chkGenRailing=1"} adds --set
    // chkGenRailing=1.
    for (const auto& s : sets) args.insert(args.end(), {"--set", s});
    Helko(args);
    return doc;
}

std::size_t SolidCount(const nlohmann::json& dump) {
    std::size_t n = 0;
    // rfind with position 0 is a prefix test: an op that begins with "Create" counts, and any
    // other op does not.
    for (const auto& e : dump["elements"]) n += e["op"].get<std::string>().rfind("Create", 0) == 0 ? 1 : 0;
    return n;
}

nlohmann::json StudioTest::DumpOf(const std::string& document) {
    // Expects the dump as JSON on stdout; the parse throws if it is not.
    return nlohmann::json::parse(Helko({"dump", document}).out);
}

MainWindow& StudioTest::Show(const std::string& document) {
    window = std::make_unique<MainWindow>();
    window->resize(1200, 800);
    window->show();
    // The document is opened only after the window is exposed and its view is valid; FitAll then
    // frames whatever was loaded. An empty path leaves the window without a document.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(WaitFor([&] { return window->View()->isValid(); }));
    if (!document.empty()) {
        EXPECT_EQ(window->OpenDocument(document), QString());
    }
    window->FitAll();
    QApplication::processEvents();
    return *window;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        // The condition is always asked at least once before the clock is checked, and qWait keeps
        // events flowing in 10 ms steps.
        if (std::chrono::steady_clock::now() > until) return false;
        QTest::qWait(10);
    }
    return true;
}

QWidget* VisibleForm(const char* name) {
    QWidget* form = wb::DialogScript::FindForm(name);
    // A form that is found but hidden also gives null.
    return form && form->isVisible() ? form : nullptr;
}

void ClickView(MainWindow& window, const QPoint& at) {
    // Moving before clicking gives the view a hover at the point before the press.
    QTest::mouseMove(window.View(), at);
    QTest::mouseClick(window.View(), Qt::LeftButton, Qt::NoModifier, at);
}

std::optional<QPoint> PointOnElement(MainWindow& window, int element) {
    const auto presentation = window.Scene().Presentation(element);
    const TopoDS_Shape shape = window.Scene().ShapeOf(element);
    if (presentation.IsNull() || shape.IsNull()) return std::nullopt;
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // The screen rectangle of the element's box, searched for a pixel where the element itself is on top.
    int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
    // All eight corners of the bounding box are projected, and their pixel extremes bound the
    // element on screen.
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1}) {
                const QPoint p = window.View()->PositionOf(gp_Pnt(x, y, z));
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
    const auto& context = window.View()->Context();
    // Every second pixel is probed in both directions, and pixels off the widget are skipped. A
    // pixel counts only when the detected object is this element's own presentation, since another
    // element may lie in front of it.
    for (int y = top; y <= bottom; y += 2)
        for (int x = left; x <= right; x += 2) {
            if (x < 0 || y < 0 || x >= window.View()->width() || y >= window.View()->height()) continue;
            context->MoveTo(x, y, window.View()->View(), false);
            if (context->HasDetected() && context->DetectedInteractive() == presentation) return QPoint(x, y);
        }
    // Also returned when the element is covered at every probed pixel.
    return std::nullopt;
}

} // namespace studio_test
