// The window driven as a person drives it: open, look, click, create through the real dialog, modify, undo, close.
#include "StudioFixture.h"

#include "workbench/studio/CommandLine.h"
#include "workbench/studio/ModelTree.h"
#include "workbench/studio/PointPrompter.h"
#include "workbench/studio/PropertiesPanel.h"
#include "workbench/studio/Studio.h"
#include "workbench/document/Dump.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/records/ModelRecords.h"

#include <AIS_ConnectedInteractive.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <iterator>
#include <sstream>
#include <tuple>

namespace studio_test {
namespace {

using namespace wb::studio;

// Answers the two prompts of the staircase command and presses OK in its dialog, each once its turn comes.
class CreateDriver {
public:
    CreateDriver(MainWindow& window, std::function<void()> lower, std::function<void()> upper)
        : window_(window), lower_(std::move(lower)), upper_(std::move(upper)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    int stage = 0;

private:
    void Tick() {
        const QString prompt = window_.Line()->Prompt();
        if (stage == 0 && window_.Prompter()->Waiting() && prompt.contains("lower")) {
            stage = 1;
            lower_();
        } else if (stage == 1 && window_.Prompter()->Waiting() && prompt.contains("upper")) {
            stage = 2;
            upper_();
        } else if (stage == 2 && VisibleForm("FrmHelko")) {
            stage = 3;
            timer_.stop();
            VisibleForm("FrmHelko")->findChild<QAbstractButton*>("btnOK")->click();
        }
    }
    MainWindow& window_;
    std::function<void()> lower_, upper_;
    QTimer timer_;
};

void Type(MainWindow& window, const QString& text) {
    QLineEdit* input = window.Line()->Input();
    input->setText(text);
    QTest::keyClick(input, Qt::Key_Return);
}

// Runs the staircase command to its end; answers whether it ran through.
bool RunCreate(MainWindow& window, CreateDriver& driver) {
    window.Action("actionCreate")->trigger();
    return WaitFor([&] { return driver.stage == 3 && !window.Document().CommandOpen(); });
}

int CountWarmPixels(const QImage& image, QRect& bounds) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The background, the grid and the panels are grey or bluish; steps, rails and posts are warm.
            if (c.red() > c.blue() + 15) {
                ++n;
                bounds = bounds.united(QRect(x, y, 1, 1));
            }
        }
    return n;
}

TEST_F(StudioTest, OpenShowsOneSolidPerElementAndTheStaircaseAsHelkoListsIt) {
    const auto doc = MakeRailedStaircase("one.helko");
    const auto dump = DumpOf(doc);
    const auto listed = Helko({"list", doc}).out;
    auto& w = Show(doc);
    EXPECT_EQ(w.Scene().DisplayedCount(), SolidCount(dump));
    ASSERT_EQ(w.Scene().Staircases().size(), 1u);
    const int staircase = w.Scene().Staircases().front();
    // Elements that share a solid are instances of one presentation: fewer presentations than elements are made.
    std::set<const void*> shared;
    for (int id : w.Scene().ElementsOf(staircase)) {
        const auto instance = Handle(AIS_ConnectedInteractive)::DownCast(w.Scene().Presentation(id));
        ASSERT_FALSE(instance.IsNull());
        shared.insert(instance->ConnectedTo().get());
    }
    EXPECT_LT(shared.size(), w.Scene().ElementsOf(staircase).size() * 2 / 3);
    EXPECT_EQ(staircase, dump["macros"][0]["id"].get<int>());
    const auto* item = w.Tree()->Find(ModelTree::StaircaseLevel, staircase);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0).toStdString() + "\n", listed);

    // The tree and the view select together.
    const int post = [&] {
        for (int id : w.Scene().ElementsOf(staircase))
            if (w.Scene().KindOf(id) == "post") return id;
        return 0;
    }();
    ASSERT_NE(post, 0);
    w.Tree()->setCurrentItem(w.Tree()->Find(ModelTree::ElementLevel, post));
    const auto& context = w.View()->Context();
    context->InitSelected();
    ASSERT_TRUE(context->MoreSelected());
    EXPECT_EQ(w.Scene().ElementOf(context->SelectedInteractive()), post);
    EXPECT_EQ(w.Properties()->Value("Kind"), "post");
    EXPECT_FALSE(w.Properties()->Value("Mass").isEmpty());

    // A click near the top of the tube's axis snaps to it, though no vertex lies there.
    std::ostringstream messages;
    const auto records = wb::geometry::ReadModelRecords(dump, messages);
    const auto tube = std::find_if(records.elements.begin(), records.elements.end(), [](const auto& e) {
        return std::holds_alternative<wb::geometry::MemberRecord>(e.data);
    });
    ASSERT_NE(tube, records.elements.end());
    const auto& axis = std::get<wb::geometry::MemberRecord>(tube->data);
    const wb::geometry::Vec3 top = axis.start + axis.axis.normalized() * axis.length;
    const auto picked = w.View()->PointAt(w.View()->PositionOf(gp_Pnt(top.x(), top.y(), top.z())) + QPoint(4, 3));
    ASSERT_TRUE(picked.has_value());
    EXPECT_LT(picked->Distance(gp_Pnt(top.x(), top.y(), top.z())), 1e-6);
}

// File > Export writes from the solids the view already shows; the file is the one helko writes.
TEST_F(StudioTest, ExportFromTheWindowWritesWhatHelkoWrites) {
    const auto doc = MakeRailedStaircase("export.helko");
    for (const char* format : {"glb", "step"})
        ASSERT_EQ(Helko({"export", doc, "--format", format, "--out", ws.Path(std::string("helko.") + format)}).code, 0);
    auto& w = Show(doc);
    const auto exportFromWindow = [&](const std::string& out) {
        bool answered = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || answered) return;
            answered = true;
            // Typed into the name field: a dialog opened again keeps selecting what it had before.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(QString::fromStdString(out));
            else dialog->selectFile(QString::fromStdString(out));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        timer.start(50);
        w.Action("actionExport")->trigger();
        timer.stop();
        EXPECT_TRUE(answered) << "the export asks where to write";
    };
    const auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    exportFromWindow(ws.Path("window.glb"));
    const std::string written = bytes(ws.Path("window.glb"));
    ASSERT_FALSE(written.empty());
    // The same nodes and the same triangles: the view meshes as the exports do, so the export takes its meshes as
    // they are. (Meshing side by side orders a face's triangles either way, so the bytes may differ.)
    EXPECT_EQ(written.size(), bytes(ws.Path("helko.glb")).size());

    // STEP twice: the second export takes the rails' walls as the first cut them, and both write what helko does
    // (the same entities; the header names the file and the time).
    const auto entities = [&](const std::string& file) {
        const std::string text = bytes(file);
        return std::count(text.begin(), text.end(), '#');
    };
    const auto expected = entities(ws.Path("helko.step"));
    ASSERT_GT(expected, 1000);
    for (const char* name : {"first.step", "second.step"}) {
        exportFromWindow(ws.Path(name));
        EXPECT_EQ(entities(ws.Path(name)), expected) << name;
    }
}

TEST_F(StudioTest, ScreenshotHasTheStaircaseInFrame) {
    const auto doc = MakeRailedStaircase("shot.helko");
    const auto png = (ws.dir / "window.png").string();
    const auto shot = helko::e2e::RunHelko({"gui", doc, "--screenshot", png, "--view", "front", "--size", "1000x700"}, {},
                                           {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string(), "QT_QPA_PLATFORM=xcb"});
    ASSERT_EQ(shot.code, 0) << shot.err;
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(1000, 700));
    QRect warm;
    EXPECT_GT(CountWarmPixels(image, warm), 2000);
    // Whole in the picture: the staircase's colours stop short of every edge and fill a good part of it.
    EXPECT_GT(warm.left(), 2);
    EXPECT_GT(warm.top(), 2);
    EXPECT_LT(warm.right(), image.width() - 3);
    EXPECT_LT(warm.bottom(), image.height() - 3);
    EXPECT_GT(warm.height(), image.height() / 4);

    std::ostringstream refused;
    EXPECT_EQ(RunStudio(StudioOptions{doc, png, "iso", "10x10"}, refused), 2);
    EXPECT_NE(refused.str().find("--size"), std::string::npos);
}

TEST_F(StudioTest, ClicksPickThePointsAndCreateWhatHelkoCreates) {
    const auto reference = MakeStaircase("reference.helko", "0,0,0", "0,0,3000");
    const auto doc = ws.Path("clicked.helko");
    Helko({"new", doc});
    auto& w = Show(doc);
    w.ShowStandardView(StandardView::Iso);
    CreateDriver driver(
        w, [&] { ClickView(w, w.View()->PositionOf(gp_Pnt(0, 0, 0))); },
        [&] { ClickView(w, w.View()->PositionOf(gp_Pnt(0, 0, 3000))); });
    ASSERT_TRUE(RunCreate(w, driver));
    EXPECT_GT(w.Scene().DisplayedCount(), 15u);  // the view shows the new staircase at once
    w.Document().Close();
    auto clicked = DumpOf(doc);
    auto expected = DumpOf(reference);
    ASSERT_EQ(clicked["macros"].size(), 1u);
    EXPECT_EQ(clicked["macros"][0]["record"], expected["macros"][0]["record"]);  // the two points
    EXPECT_EQ(clicked, expected);
}

TEST_F(StudioTest, AClickOnAPostSelectsItsStaircaseAndModifyOpensWithItsStoredValues) {
    const auto doc = MakeRailedStaircase("modify.helko");
    Helko({"modify", doc, "--select", std::to_string(DumpOf(doc)["macros"][0]["id"].get<int>()), "--set",
           "txtStepNumber=15"});
    const auto dump = DumpOf(doc);
    auto& w = Show(doc);
    const int staircase = dump["macros"][0]["id"].get<int>();
    int post = 0;
    for (int id : w.Scene().ElementsOf(staircase))
        if (!post && w.Scene().KindOf(id) == "post" && PointOnElement(w, id)) post = id;
    ASSERT_NE(post, 0);
    ClickView(w, *PointOnElement(w, post));
    EXPECT_EQ(w.SelectedStaircase(), staircase);
    EXPECT_EQ(w.SelectedElement(), post);

    // Chosen in the tree, the staircase's stored values show by what they mean, as the dialog shows them, with the
    // control each is typed into.
    w.Tree()->setCurrentItem(w.Tree()->Find(ModelTree::StaircaseLevel, staircase));
    const auto* properties = w.Properties();
    EXPECT_EQ(properties->Value("Number of steps"), "15");
    EXPECT_EQ(properties->Value("Railing"), "on");
    EXPECT_TRUE(properties->Value("Rise per step").endsWith(" mm")) << properties->Value("Rise per step").toStdString();
    EXPECT_TRUE(properties->Value("Angle between steps").endsWith(QChar(0x00b0)));
    const auto controls = properties->findItems("txtStepNumber", Qt::MatchExactly);
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(properties->item(controls.front()->row(), 0)->text(), "Number of steps");
    EXPECT_FALSE(properties->findItems("FrmRailing.txtUpperPointOffset", Qt::MatchExactly).isEmpty());
    for (int row = 0; row < properties->rowCount(); ++row)
        EXPECT_FALSE(properties->item(row, 0)->text().startsWith("Parameter")) << properties->item(row, 0)->text().toStdString();
    EXPECT_EQ(w.SelectedStaircase(), staircase);

    w.Action("actionModify")->trigger();
    ASSERT_TRUE(WaitFor([] { return VisibleForm("FrmHelko") != nullptr; }));
    QWidget* form = VisibleForm("FrmHelko");
    EXPECT_EQ(form->findChild<QLineEdit*>("txtStepNumber")->text().toStdString(),
              dump["macros"][0]["params"]["18"].get<std::string>());
    EXPECT_EQ(dump["macros"][0]["params"]["18"].get<std::string>(), "15");
    form->findChild<QAbstractButton*>("btnClose")->click();
    EXPECT_TRUE(WaitFor([&] { return !w.Document().CommandOpen(); }));
}

TEST_F(StudioTest, UndoRemovesACreatedStaircaseAndRedoBringsItBackIdentical) {
    const auto doc = ws.Path("undo.helko");
    Helko({"new", doc});
    auto& w = Show(doc);
    CreateDriver driver(
        w,
        [&] {
            Type(w, "0,0");  // a wrongly typed point: one line, and the prompt again
            Type(w, "1000,500,0");
        },
        [&] { Type(w, "1000,500,2800"); });
    ASSERT_TRUE(RunCreate(w, driver));
    EXPECT_TRUE(w.Line()->History().contains("'0,0' is not a point X,Y,Z"));
    const auto created = wb::Dump(*w.Document().document());
    ASSERT_EQ(created["macros"].size(), 1u);
    const auto shown = w.Scene().DisplayedCount();
    EXPECT_EQ(shown, SolidCount(created));

    ASSERT_TRUE(w.Action("actionUndo")->isEnabled());
    w.Action("actionUndo")->trigger();
    const auto undone = wb::Dump(*w.Document().document());
    EXPECT_TRUE(undone["macros"].empty());
    EXPECT_TRUE(undone["elements"].empty());
    EXPECT_EQ(w.Scene().DisplayedCount(), 0u);

    ASSERT_TRUE(w.Action("actionRedo")->isEnabled());
    w.Action("actionRedo")->trigger();
    EXPECT_EQ(wb::Dump(*w.Document().document()), created);  // ids included
    EXPECT_EQ(w.Scene().DisplayedCount(), shown);
    EXPECT_FALSE(w.Action("actionRedo")->isEnabled());
}

TEST_F(StudioTest, UpdateAllShowsItsProgressAndAFailedGenerationKeepsWhatIsShown) {
    const auto doc = MakeStaircase("update.helko");
    Helko({"create", doc, "--lower", "3000,0,0", "--upper", "3000,0,2800"});
    auto& w = Show(doc);
    const auto staircases = w.Scene().Staircases();
    ASSERT_EQ(staircases.size(), 2u);
    const auto shown = w.Scene().DisplayedCount();
    const auto before = wb::Dump(*w.Document().document());

    std::vector<std::tuple<int, int, QString, bool>> heard;  // done, total, what, bar visible
    QObject::connect(&w.Document(), &StudioDocument::progress, &w, [&](int done, int total, const QString& what) {
        heard.emplace_back(done, total, what, w.Progress()->isVisible());
    });
    w.Action("actionUpdateAll")->trigger();
    ASSERT_EQ(heard.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::get<0>(heard[i]), i);
        EXPECT_EQ(std::get<1>(heard[i]), 2);
        EXPECT_EQ(std::get<2>(heard[i]), QString("updating staircase %1").arg(staircases[i]));
    }
    EXPECT_EQ(std::get<0>(heard[2]), 2);
    EXPECT_FALSE(w.Progress()->isVisible());
    const auto updated = wb::Dump(*w.Document().document());
    EXPECT_EQ(updated["macros"], before["macros"]);  // unchanged staircases regenerate as they were
    EXPECT_EQ(updated["elements"].size(), before["elements"].size());
    EXPECT_EQ(w.Scene().DisplayedCount(), shown);

    // A generation that cannot be kept (its elements fail to reach the file) leaves the document and the view as
    // they were, and says so.
    wb::FaultPlan::Instance().Load("IdList.Finish:*");
    w.Action("actionUpdateAll")->trigger();
    wb::FaultPlan::Instance().Clear();
    EXPECT_TRUE(w.Line()->History().contains("Updated 0 staircase(s), 2 failed."));
    EXPECT_EQ(wb::Dump(*w.Document().document()), updated);
    EXPECT_EQ(w.Scene().DisplayedCount(), shown);
}

TEST_F(StudioTest, WhileTheWindowHoldsADocumentHelkoReadsItButChangesNothing) {
    const auto doc = MakeStaircase("held.helko");
    const auto listed = Helko({"list", doc}).out;
    auto& w = Show(doc);
    const auto before = wb::Dump(*w.Document().document());
    const std::vector<std::string> config{"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()};

    const auto list = helko::e2e::RunHelko({"list", doc}, {}, config);
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, listed);
    const auto csv = helko::e2e::RunHelko({"export", doc, "--format", "csv", "--out", ws.Path("held.csv")}, {}, config);
    EXPECT_EQ(csv.code, 0) << csv.err;
    const auto update = helko::e2e::RunHelko({"update", doc, "--all"}, {}, config);
    EXPECT_EQ(update.code, 2);
    EXPECT_EQ(std::count(update.err.begin(), update.err.end(), '\n'), 1) << update.err;
    EXPECT_NE(update.err.find(doc + ": in use by another program"), std::string::npos) << update.err;
    // Nor does a second window take it.
    StudioDocument second;
    try {
        second.Open(doc);
        ADD_FAILURE() << "a second window opened the document";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos) << e.what();
    }

    // The window still works on it, and readers see what it did.
    w.SelectStaircase(w.Scene().Staircases().front());
    w.Action("actionDelete")->trigger();
    EXPECT_EQ(helko::e2e::RunHelko({"list", doc}, {}, config).out, "");
    ASSERT_TRUE(w.Action("actionUndo")->isEnabled());
    w.Action("actionUndo")->trigger();
    EXPECT_EQ(wb::Dump(*w.Document().document()), before);  // the deleted staircase back, ids included
    EXPECT_EQ(helko::e2e::RunHelko({"list", doc}, {}, config).out, listed);
}

TEST_F(StudioTest, ClosingWithAPromptOrTheDialogOpenEndsTheCommandAndKeepsTheDocument) {
    const auto doc = MakeStaircase("close.helko");
    auto& w = Show(doc);
    // In the middle of a point prompt.
    QTimer::singleShot(200, &w, [&] { w.close(); });
    w.Action("actionCreate")->trigger();
    EXPECT_FALSE(w.Document().CommandOpen());

    w.show();
    w.SelectStaircase(w.Scene().Staircases().front());
    w.Action("actionModify")->trigger();
    ASSERT_TRUE(WaitFor([] { return VisibleForm("FrmHelko") != nullptr; }));
    window->close();
    window.reset();
    QApplication::processEvents();
    EXPECT_EQ(VisibleForm("FrmHelko"), nullptr);
    const auto listed = Helko({"list", doc});
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1);
}

// View > Reload: catalogues and step databases changed on disk by another program are used from then on, while the
// document stays open as it was, its undo included.
TEST_F(StudioTest, ViewReloadReadsTheCataloguesAndStepDatabasesChangedOnDisk) {
    namespace fs = std::filesystem;
    const fs::path data = ws.dir / "data";
    fs::copy(HELKO_DATA_DIR, data, fs::copy_options::recursive);
    const std::string before = std::getenv("HELKO_DATA_DIR") ? std::getenv("HELKO_DATA_DIR") : "";
    ::setenv("HELKO_DATA_DIR", data.c_str(), 1);
    struct Restore {
        std::string value;
        ~Restore() { ::setenv("HELKO_DATA_DIR", value.c_str(), 1); }
    } restore{before};

    const auto doc = MakeStaircase("reload.helko");
    auto& w = Show(doc);
    const int staircase = w.Scene().Staircases().front();
    int tube = 0, tread = 0;
    for (int id : w.Scene().ElementsOf(staircase)) {
        if (!tube && w.Scene().KindOf(id) == "tube") tube = id;
        if (!tread && w.Scene().KindOf(id) == "step") tread = id;
    }
    ASSERT_TRUE(tube && tread);
    const auto massOf = [&](int element) {
        w.SelectElement(element);
        return w.Properties()->Value("Mass").section(' ', 0, 0).toDouble();
    };
    const auto volumeOf = [&](int element) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(w.Scene().ShapeOf(element), props);
        return props.Mass();
    };
    const double mass = massOf(tube), volume = volumeOf(tread);
    const auto shown = w.Scene().ElementsOf(staircase).size();
    ASSERT_GT(mass, 0);
    const bool couldUndo = w.Document().CanUndo();
    const auto dump = DumpOf(doc);

    // Another program makes the steel twice as heavy and every tread's plate twice as thick.
    const auto rewrite = [](const fs::path& file, const std::function<void(nlohmann::json&)>& change) {
        std::ifstream in(file);
        auto json = nlohmann::json::parse(in);
        in.close();
        change(json);
        std::ofstream(file, std::ios::trunc) << json.dump(1);
    };
    rewrite(data / "materials.json", [](nlohmann::json& j) {
        for (auto& m : j["materials"]) m["density"] = m["density"].get<double>() * 2;
    });
    for (const auto& entry : fs::directory_iterator(data / "steps"))
        rewrite(entry.path(), [](nlohmann::json& j) {
            for (auto& o : j["objects"])
                if (o.contains("shape")) o["shape"]["plateThickness"] = o["shape"]["plateThickness"].get<double>() * 2;
        });
    // Not seen until asked for.
    EXPECT_DOUBLE_EQ(massOf(tube), mass);

    ASSERT_TRUE(w.Action("actionReload")->isEnabled());
    w.Action("actionReload")->trigger();
    EXPECT_NEAR(massOf(tube), 2 * mass, 0.02 * mass);
    EXPECT_GT(volumeOf(tread), 1.3 * volume);
    EXPECT_EQ(w.Scene().ElementsOf(staircase).size(), shown);
    // The document is as it was, still held, with its undo.
    EXPECT_EQ(wb::Dump(*w.Document().document()), dump);
    EXPECT_EQ(w.Document().CanUndo(), couldUndo);
    EXPECT_TRUE(w.Line()->History().contains("read again"));

    // A catalogue that cannot be read leaves the ones in use.
    std::ofstream(data / "materials.json", std::ios::trunc) << "{ not json";
    w.Action("actionReload")->trigger();
    EXPECT_NEAR(massOf(tube), 2 * mass, 0.02 * mass);
    EXPECT_TRUE(w.Line()->History().contains("materials.json"));
}

} // namespace
} // namespace studio_test
