// Coping templates against the solids: where each line along the tube's outside leaves the coped solid, found by
// classifying points against it, must be where the template's cut line lies, within 0.2 mm along the wall.
#include "SheetsFixture.h"

#include "workbench/fabrication/sheets/Sheets.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace wb;
using sheets_fixture::Built;

constexpr double kTwoPi = 2 * std::numbers::pi;

// A line along the tube's outside at one template angle, as the template is wrapped on it.
class Generator {
public:
    Generator(const geometry::ElementSolid& s, const geometry::ModelSolids& model, sheets::TubeEnd end, double angle)
        : curve_(s.axis->path), length_(s.axis->length), end_(end) {
        const auto* h = std::get_if<geometry::HelixRecord>(&model.RecordOf(s).data);
        up_ = h ? gp_Dir(h->axis.x(), h->axis.y(), h->axis.z()) : s.axis->upHint;
        // The template's angle runs right-handed about the way out of the end.
        wallAngle_ = end == sheets::TubeEnd::End ? angle : kTwoPi - angle;
    }
    double Length() const { return length_; }
    gp_Pnt At(double along, double radius) const {
        const double u = GCPnts_AbscissaPoint(curve_, along, curve_.FirstParameter()).Parameter();
        gp_Pnt c;
        gp_Vec t;
        curve_.D1(u, c, t);
        const gp_Dir tangent(t);
        gp_Vec top(up_);
        top -= gp_Vec(tangent) * top.Dot(gp_Vec(tangent));
        const gp_Dir topDir(top);
        const gp_Dir side = tangent.Crossed(topDir);
        return c.Translated(gp_Vec(topDir) * (radius * std::cos(wallAngle_)) +
                            gp_Vec(side) * (radius * std::sin(wallAngle_)));
    }
    // Length along this line on the wall between two positions of the centre line.
    double WallLength(double from, double to, double radius) const {
        double sum = 0;
        const int n = 200;
        gp_Pnt last = At(from, radius);
        for (int i = 1; i <= n; ++i) {
            const gp_Pnt p = At(from + (to - from) * i / n, radius);
            sum += p.Distance(last);
            last = p;
        }
        return sum;
    }

private:
    BRepAdaptor_Curve curve_;
    double length_;
    sheets::TubeEnd end_;
    gp_Dir up_;
    double wallAngle_ = 0;
};

// Centre-line position where the line just inside the outside wall leaves the solid, by bisection.
std::optional<double> Exit(const geometry::ElementSolid& s, const Generator& g, sheets::TubeEnd end, double radius) {
    const auto inside = [&](double along) {
        BRepClass3d_SolidClassifier c(s.shape, g.At(along, radius), 1e-7);
        return c.State() == TopAbs_IN;
    };
    double in = g.Length() / 2, out = end == sheets::TubeEnd::End ? g.Length() : 0.0;
    if (!inside(in) || inside(out)) return std::nullopt;
    for (int i = 0; i < 34; ++i) {
        const double mid = (in + out) / 2;
        (inside(mid) ? in : out) = mid;
    }
    return (in + out) / 2;
}

void ExpectTemplateOnSolid(const geometry::ModelSolids& model, const geometry::ElementSolid& s, sheets::TubeEnd end) {
    const auto cut = sheets::CopeOf(model, s.id, end);
    ASSERT_TRUE(cut) << "no template";
    const double mm = model.records.MillimetresPerUnit();
    const double r = s.axis->section.width / 2, justInside = r - 0.002 / mm;
    EXPECT_NEAR(cut->circumference, kTwoPi * r, 1e-9);
    const int n = 120;
    std::vector<double> exits(n);
    std::vector<Generator> lines;
    for (int i = 0; i < n; ++i) {
        lines.emplace_back(s, model, end, kTwoPi * i / n);
        const auto e = Exit(s, lines.back(), end, justInside);
        ASSERT_TRUE(e) << "the line at " << 360.0 * i / n << " deg does not leave the solid";
        exits[i] = *e;
    }
    const double sign = end == sheets::TubeEnd::End ? 1 : -1;
    double tip = -1e300;
    for (double e : exits) tip = std::max(tip, sign * e);
    const double base = sign * (tip - cut->baseBack);
    double worst = 0;
    for (int i = 0; i < n; ++i) {
        const double expected = lines[i].WallLength(base, exits[i], r);
        const double printed = sheets::AlongAt(*cut, cut->circumference * i / n);
        worst = std::max(worst, std::abs(printed - expected) * mm);
    }
    EXPECT_LT(worst, 0.2) << "mm along the wall";
    EXPECT_GT(cut->depth * mm, 1.0);
}

class Copes : public testing::TestWithParam<const char*> {};

TEST_P(Copes, RailEndsOnPostsAndPostTopsUnderTheHandrail) {
    const auto& model = Built(GetParam());
    const geometry::ElementSolid* rail = nullptr;
    const geometry::ElementSolid* post = nullptr;
    for (const auto& s : model.solids) {
        const auto& fits = model.RecordOf(s).fits;
        if (!rail && s.kind == "lowerrail" && fits.size() == 2) rail = &s;
        if (!post && s.kind == "post" && !fits.empty()) post = &s;
    }
    ASSERT_TRUE(rail && post);
    {
        SCOPED_TRACE("rail start");
        ExpectTemplateOnSolid(model, *rail, sheets::TubeEnd::Start);
    }
    {
        SCOPED_TRACE("rail end");
        ExpectTemplateOnSolid(model, *rail, sheets::TubeEnd::End);
    }
    {
        SCOPED_TRACE("post top");
        // The post runs up from its foot: its top is the member's end.
        ExpectTemplateOnSolid(model, *post, sheets::TubeEnd::End);
    }
    // The foot of a post and a tread's sleeve are cut square: no template.
    EXPECT_FALSE(sheets::CopeOf(model, post->id, sheets::TubeEnd::Start));
}

INSTANTIATE_TEST_SUITE_P(Staircases, Copes, testing::Values("default", "imperial"));

} // namespace
