// The 3D view: an Open CASCADE viewer drawn into Qt's OpenGL widget, with orbit, pan and zoom from the mouse.
#pragma once

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <AIS_ViewController.hxx>
#include <Bnd_Box.hxx>
#include <V3d_View.hxx>
#include <gp_Pnt.hxx>

#include <QImage>
#include <QOpenGLWidget>

#include <optional>
#include <vector>

namespace wb::studio {

enum class StandardView { Iso, Top, Front, Right };

// How a click becomes a point: on the grid plane, or on the upright plane through an earlier point.
struct PickPlane {
    std::optional<gp_Pnt> anchor;  // the first point: the second is taken upright above or below it
};

class ModelView : public QOpenGLWidget, public AIS_ViewController {
    Q_OBJECT
public:
    explicit ModelView(QWidget* parent = nullptr);
    ~ModelView() override;

    const Handle(AIS_InteractiveContext)& Context() const { return context_; }
    const Handle(V3d_View)& View() const { return view_; }

    void SetStandardView(StandardView which);
    // Fits the box (the model's bounds) into the view; an empty box shows the grid around the origin.
    void FitAll(const Bnd_Box& box);
    // Grid spacing in document units; the grid lies on the model's XY plane.
    void SetGridStep(double step);
    double GridStep() const { return gridStep_; }

    // While picking, a click answers a point (pointClicked) instead of selecting.
    void StartPicking(PickPlane plane);
    void StopPicking();
    bool IsPicking() const { return picking_; }
    // Points a click snaps to wherever they are: the ends of member axes, the staircases' insertion points, the
    // origin of the user axes.
    void SetAxisPoints(std::vector<gp_Pnt> points) { axisPoints_ = std::move(points); }
    // The point a click at this widget position gives: the nearest axis point or vertex of the element under the
    // cursor when one is near, a point on its surface, else the pick plane snapped to the grid.
    std::optional<gp_Pnt> PointAt(const QPoint& position) const;
    // The widget position where a model point appears.
    QPoint PositionOf(const gp_Pnt& point) const;

    // The view rendered into an image of the widget's size.
    QImage Render();
    // Redraw after the scene changed.
    void Refresh();

signals:
    void pointClicked(double x, double y, double z);
    void selectionChanged();  // a click selected (or cleared) in the view
    void escapePressed();

protected:
    void initializeGL() override;
    void paintGL() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // A press and release in one place: the view's own click handling.
    bool UpdateMouseClick(const Graphic3d_Vec2i& point, Aspect_VKeyMouse button, Aspect_VKeyFlags modifiers,
                          bool isDoubleClick) override;
    void handleViewRedraw(const Handle(AIS_InteractiveContext)& context, const Handle(V3d_View)& view) override;

private:
    std::optional<gp_Pnt> OnPlane(const QPoint& position) const;
    void ShowRubberBand(const std::optional<gp_Pnt>& to);
    void ReleaseViewer();

    Handle(V3d_Viewer) viewer_;
    Handle(AIS_InteractiveContext) context_;
    Handle(V3d_View) view_;
    Handle(AIS_Shape) rubberBand_;
    double gridStep_ = 100;
    bool picking_ = false;
    PickPlane plane_;
    std::vector<gp_Pnt> axisPoints_;
};

} // namespace wb::studio
