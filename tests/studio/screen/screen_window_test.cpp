// The window as a person sees it on a real X server: captured from the server's framebuffer and driven by X input
// events, never through the program's own grab or Qt's synthetic events.
#include "StudioFixture.h"
#include "XScreen.h"

#include "workbench/studio/CommandLine.h"
#include "workbench/studio/ModelTree.h"
#include "workbench/studio/PointPrompter.h"
#include "workbench/studio/PropertiesPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QPainter>
#include <QToolBar>

#include <chrono>
#include <thread>
#include <type_traits>

namespace studio_test {
namespace {

using namespace wb::studio;

// A widget's rectangle in the coordinates of its top-level window, a little inside its edges.
QRect InWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()).adjusted(3, 3, -3, -3);
}

// A widget's rectangle on the screen.
QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

QPoint CentreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// Captures until the condition holds on the framebuffer (the server paints a little after the program asks);
// answers the last capture.
QImage CaptureWhen(const std::function<bool(const QImage&)>& condition, int milliseconds = 30000) {
    QImage shot;
    WaitFor([&] {
        shot = CaptureScreen();
        return !shot.isNull() && condition(shot);
    }, milliseconds);
    return shot;
}

TEST_F(StudioTest, HelkoGuiPaintsEveryPartOfTheWindowOnTheXServer) {
    const auto doc = MakeRailedStaircase("painted.helko");
    // The same window laid out in this process, never shown: where the menu bar, toolbar, tree, properties and view
    // lie in the window helko opens.
    const auto twinDoc = MakeRailedStaircase("twin.helko");
    MainWindow twin;
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    ASSERT_EQ(twin.OpenDocument(twinDoc), QString());
    twin.resize(1400, 900);
    twin.show();
    QApplication::processEvents();
    const std::vector<std::pair<const char*, QRect>> panels{
        {"menu bar", InWindow(twin.menuBar())},
        {"toolbar", InWindow(twin.findChild<QToolBar*>("commandBar"))},
        {"model tree", InWindow(twin.Tree())},
        {"properties", InWindow(twin.Properties())},
        {"command line", InWindow(twin.Line())}};
    const QRect view = InWindow(twin.View());
    twin.close();

    QProcess gui;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HELKO_CONFIG_DIR", QString::fromStdString((ws.dir / "config").string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    gui.setProcessEnvironment(env);
    gui.start(HELKO_BIN, {"gui", QString::fromStdString(doc), "--size", "1400x900"});
    ASSERT_TRUE(gui.waitForStarted());
    const auto window = WaitForWindow("helko - painted.helko");
    ASSERT_TRUE(window.has_value()) << gui.readAllStandardError().toStdString();
    ASSERT_EQ(window->size(), QSize(1400, 900));
    const auto at = [&](const QRect& r) { return r.translated(window->topLeft()); };

    // The staircase in the view: timber treads and steel are warm against the bluish background.
    const QImage shot = CaptureWhen([&](const QImage& s) { return WarmPixels(s, at(view)) > 4000; });
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(WarmPixels(shot, at(view)), 4000) << "the view does not show the staircase";
    EXPECT_LT(BlackShare(shot, at(view)), 0.05);
    for (const auto& [name, rect] : panels) {
        ASSERT_FALSE(rect.isEmpty()) << name;
        // Text is dark, the rest of a painted panel is light; an unpainted one is black throughout.
        EXPECT_LT(BlackShare(shot, at(rect)), 0.25) << name << " is black";
    }

    // Made smaller, the window is painted again whole at its new size.
    const QString id = RunTool("xdotool", {"search", "--onlyvisible", "--name", "helko - painted.helko"})
                           .value_or(QString()).trimmed().section('\n', 0, 0);
    ASSERT_TRUE(RunTool("xdotool", {"windowsize", "--sync", id, "1000", "700"}));
    const QRect smaller(window->topLeft(), QSize(1000, 700));
    const QImage resized = CaptureWhen([&](const QImage& s) {
        return WarmPixels(s, smaller) > 2000 && BlackShare(s, smaller) < 0.1;
    });
    EXPECT_GT(WarmPixels(resized, smaller), 2000);
    EXPECT_LT(BlackShare(resized, smaller), 0.1);

    gui.terminate();
    gui.waitForFinished(20000);
    // Not one complaint about GL contexts or surfaces on the terminal.
    const QString errors = QString::fromLocal8Bit(gui.readAllStandardError());
    for (const char* warning : {"makeCurrent", "QRhiGles2", "non-opengl", "QOpenGLContext"})
        EXPECT_FALSE(errors.contains(warning)) << errors.toStdString();
}

// What the person's hand does runs on a thread of its own, as a person beside the program: the window's commands
// wait for points and dialogs in loops of their own on the main thread, and only answers from the X server end them.
class Hand {
public:
    // Runs on the main thread, where the widgets live, and answers there.
    template <class F>
    static auto OnMain(F f) {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
        } else {
            R result{};
            QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }
    // Until the condition, asked on the main thread, holds; false when the time is up.
    static bool Until(const std::function<bool()>& condition, int milliseconds = 30000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!OnMain(condition)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Captures until the condition holds on the framebuffer (the server paints a little after the program asks).
    static QImage CaptureWhen(const std::function<bool(const QImage&)>& condition, int milliseconds = 30000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        QImage shot;
        do {
            shot = CaptureScreen();
            if (!shot.isNull() && condition(shot)) break;
        } while (std::chrono::steady_clock::now() < until);
        return shot;
    }
};

// Runs the person's part on its thread while the main thread keeps the window going. A part that stops half way
// (a failed assertion) gives up what it left open, so the window's own loops end.
void WhileTheHandWorks(const std::function<void()>& hand, const std::function<void()>& giveUp) {
    bool done = false;
    std::thread worker([&] {
        hand();
        Hand::OnMain([&] {
            if (::testing::Test::HasFailure()) giveUp();
            done = true;
        });
    });
    while (!done) QTest::qWait(20);
    worker.join();
}

// The staircase command, Modify and Undo driven through the X server: clicks on the toolbar, in the view and in
// the dialog, as a person's mouse gives them.
TEST_F(StudioTest, ClicksThroughTheXServerCreateModifyAndUndoAStaircase) {
    const auto reference = MakeStaircase("reference.helko", "0,0,0", "0,0,3000");
    const auto doc = ws.Path("driven.helko");
    Helko({"new", doc});
    auto& w = Show(doc);
    w.ShowStandardView(StandardView::Iso);
    const auto* bar = w.findChild<QToolBar*>("commandBar");
    const auto button = [&](const char* action) { return CentreOf(bar->widgetForAction(w.Action(action))); };
    const QPoint createButton = button("actionCreate"), modifyButton = button("actionModify"),
                 undoButton = button("actionUndo");
    const QRect view = OnScreen(w.View());
    const QRect tree = OnScreen(w.Tree());
    const QPoint lower = w.View()->mapToGlobal(w.View()->PositionOf(gp_Pnt(0, 0, 0)));
    const QPoint upper = w.View()->mapToGlobal(w.View()->PositionOf(gp_Pnt(0, 0, 3000)));
    const auto prompting = [&](const char* word) {
        return Hand::Until([&] { return w.Prompter()->Waiting() && w.Line()->Prompt().contains(word); });
    };
    const auto formClosed = [&] {
        return Hand::Until([&] { return !w.Document().CommandOpen() && !VisibleForm("FrmHelko"); });
    };
    const auto centreOfControl = [&](const char* name) {
        return Hand::OnMain([&] { return CentreOf(VisibleForm("FrmHelko")->findChild<QWidget*>(name)); });
    };
    // The dialog over the view is drawn as the dialog draws itself: the view does not paint over it.
    const auto dialogOverView = [&] {
        const auto area = Hand::OnMain([&] {
            QWidget* form = VisibleForm("FrmHelko");
            form->move(view.center() - QPoint(form->width() / 2, form->height() / 2));
            return QRect(view.center() - QPoint(form->width() / 2, form->height() / 2), form->size());
        });
        EXPECT_TRUE(Hand::Until([&] { return OnScreen(VisibleForm("FrmHelko")) == area; }));
        const auto matches = [&](const QImage& s) {
            const QImage own = Hand::OnMain([&] { return VisibleForm("FrmHelko")->grab().toImage(); });
            QImage placed(s.size(), QImage::Format_RGB32);
            placed.fill(Qt::black);
            QPainter(&placed).drawImage(area.topLeft(), own);
            return SameShare(s, placed, area.intersected(view)) > 0.9;
        };
        EXPECT_TRUE(matches(Hand::CaptureWhen(matches))) << "the view draws over the dialog";
    };

    QImage empty, created, selected, turned, undone;
    nlohmann::json first, modified;
    int tread = 0, staircase = 0;
    WhileTheHandWorks([&] {
        empty = Hand::CaptureWhen([&](const QImage& s) { return BlackShare(s, view) < 0.05; });
        ASSERT_LT(BlackShare(empty, view), 0.05);

        ASSERT_TRUE(ClickAt(createButton));
        ASSERT_TRUE(prompting("lower"));
        ASSERT_TRUE(ClickAt(lower));
        ASSERT_TRUE(prompting("upper"));
        ASSERT_TRUE(ClickAt(upper));
        ASSERT_TRUE(Hand::Until([] { return VisibleForm("FrmHelko") != nullptr; }));
        dialogOverView();
        ASSERT_TRUE(ClickAt(centreOfControl("btnOK")));
        ASSERT_TRUE(formClosed());
        created = Hand::CaptureWhen([&](const QImage& s) { return WarmPixels(s, view) > WarmPixels(empty, view) + 2000; });
        first = DumpOf(doc);

        // A click on a tread selects its staircase.
        const auto treadAt = Hand::OnMain([&] {
            staircase = w.Scene().Staircases().empty() ? 0 : w.Scene().Staircases().front();
            for (int id : w.Scene().ElementsOf(staircase))
                if (w.Scene().KindOf(id) == "step")
                    if (const auto at = PointOnElement(w, id)) {
                        tread = id;
                        return std::optional<QPoint>(w.View()->mapToGlobal(*at));
                    }
            return std::optional<QPoint>();
        });
        ASSERT_TRUE(treadAt.has_value());
        ASSERT_TRUE(ClickAt(*treadAt));
        ASSERT_TRUE(Hand::Until([&] { return w.SelectedElement() == tread; }));
        selected = Hand::CaptureWhen([&](const QImage& s) { return SameShare(created, s, view) < 0.995; });

        // Modify, the other direction, OK.
        ASSERT_TRUE(ClickAt(modifyButton));
        ASSERT_TRUE(Hand::Until([] { return VisibleForm("FrmHelko") != nullptr; }));
        dialogOverView();
        const bool wasLeft = Hand::OnMain([] {
            return VisibleForm("FrmHelko")->findChild<QAbstractButton*>("optDirLeft")->isChecked();
        });
        const char* other = wasLeft ? "optDirRight" : "optDirLeft";
        // On its round mark: a radio button takes clicks on its mark and its text, not on the rest of its width.
        ASSERT_TRUE(ClickAt(Hand::OnMain([&] {
            auto* button = VisibleForm("FrmHelko")->findChild<QWidget*>(other);
            return button->mapToGlobal(QPoint(8, button->height() / 2));
        })));
        ASSERT_TRUE(Hand::Until([&] { return VisibleForm("FrmHelko")->findChild<QAbstractButton*>(other)->isChecked(); }));
        ASSERT_TRUE(ClickAt(centreOfControl("btnOK")));
        ASSERT_TRUE(formClosed());
        modified = DumpOf(doc);
        turned = Hand::CaptureWhen([&](const QImage& s) { return SameShare(selected, s, view) < 0.99; });

        // Undo.
        ASSERT_TRUE(ClickAt(undoButton));
        ASSERT_TRUE(Hand::Until([&] { return w.Document().CanRedo(); }));
        undone = Hand::CaptureWhen([&](const QImage& s) { return SameShare(turned, s, view) < 0.99; });
    }, [&] {
        w.Prompter()->Cancel();
        w.Document().EndCommand();
    });
    ASSERT_FALSE(HasFatalFailure());

    // In the view and the tree, and the document holds what helko create makes of the same points.
    const auto differing = [](const QImage& a, const QImage& b, const QRect& area) {
        return (1 - SameShare(a, b, area)) * area.width() * area.height();
    };
    EXPECT_GT(WarmPixels(created, view), WarmPixels(empty, view) + 2000) << "the view does not show the new staircase";
    EXPECT_GT(differing(empty, created, tree), 200) << "the tree shows no new staircase";
    ASSERT_EQ(first["macros"].size(), 1u);
    EXPECT_EQ(first["macros"][0]["id"].get<int>(), staircase);
    EXPECT_NE(w.Tree()->Find(ModelTree::StaircaseLevel, staircase), nullptr);
    EXPECT_EQ(first, DumpOf(reference));
    EXPECT_EQ(w.SelectedStaircase(), staircase);
    EXPECT_LT(SameShare(created, selected, view), 0.995) << "the selection is not shown";

    EXPECT_NE(modified["macros"][0]["params"], first["macros"][0]["params"]);
    EXPECT_NE(modified["elements"], first["elements"]);
    EXPECT_LT(SameShare(selected, turned, view), 0.99) << "the view still shows the first staircase";

    EXPECT_EQ(DumpOf(doc), first);
    EXPECT_LT(SameShare(turned, undone, view), 0.99) << "the view still shows the modified staircase";
    EXPECT_GT(WarmPixels(undone, view), WarmPixels(empty, view) + 2000);
}

} // namespace
} // namespace studio_test
