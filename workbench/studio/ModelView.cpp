// The Open CASCADE viewer inside QOpenGLWidget: Qt owns the GL context and the framebuffer, the viewer draws into it.
#include "workbench/studio/ModelView.h"

#include <AIS_ConnectedInteractive.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_NeutralWindow.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_FrameBuffer.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Prs3d_Drawer.hxx>
#include <SelectMgr_ViewerSelector.hxx>
#include <StdSelect_ViewerSelector3d.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <BRep_Tool.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <QColorSpace>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>

namespace wb::studio {

namespace {

constexpr int kSrgb8Alpha8 = 0x8C43;  // GL_SRGB8_ALPHA8: without it grabbed images come out dark
constexpr double kVertexSnapPixels = 12;
constexpr double kSmallestDrawnPixels = 3;  // the diagonal of a part's box on screen

Aspect_VKeyMouse ToVKeys(Qt::MouseButtons buttons) {
    Aspect_VKeyMouse out = Aspect_VKeyMouse_NONE;
    if (buttons & Qt::LeftButton) out |= Aspect_VKeyMouse_LeftButton;
    if (buttons & Qt::MiddleButton) out |= Aspect_VKeyMouse_MiddleButton;
    if (buttons & Qt::RightButton) out |= Aspect_VKeyMouse_RightButton;
    return out;
}

Aspect_VKeyFlags ToVKeys(Qt::KeyboardModifiers modifiers) {
    Aspect_VKeyFlags out = Aspect_VKeyFlags_NONE;
    if (modifiers & Qt::ShiftModifier) out |= Aspect_VKeyFlags_SHIFT;
    if (modifiers & Qt::ControlModifier) out |= Aspect_VKeyFlags_CTRL;
    if (modifiers & Qt::AltModifier) out |= Aspect_VKeyFlags_ALT;
    return out;
}

double Snap(double v, double step) { return step > 0 ? std::round(v / step) * step : v; }

// The solid a presentation shows where it stands: elements are instances of a shared presentation.
TopoDS_Shape ShownShape(const Handle(AIS_InteractiveObject)& object) {
    if (const auto shape = Handle(AIS_Shape)::DownCast(object); !shape.IsNull()) return shape->Shape();
    const auto instance = Handle(AIS_ConnectedInteractive)::DownCast(object);
    if (instance.IsNull()) return {};
    const auto shared = Handle(AIS_Shape)::DownCast(instance->ConnectedTo());
    if (shared.IsNull()) return {};
    return shared->Shape().Moved(TopLoc_Location(instance->LocalTransformation()));
}

} // namespace

ModelView::ModelView(QWidget* parent) : QOpenGLWidget(parent) {
    Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
    Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(display, false);
    // Qt swaps the buffers and owns the framebuffer the viewer draws into.
    driver->ChangeOptions().buffersNoSwap = true;
    driver->ChangeOptions().buffersOpaqueAlpha = true;
    driver->ChangeOptions().useSystemBuffer = false;

    viewer_ = new V3d_Viewer(driver);
    viewer_->SetDefaultBackgroundColor(Quantity_NOC_WHITE);
    viewer_->SetDefaultLights();
    viewer_->SetLightOn();
    context_ = new AIS_InteractiveContext(viewer_);
    context_->SetAutomaticHilight(true);
    view_ = viewer_->CreateView();
    view_->SetImmediateUpdate(false);
    view_->SetBgGradientColors(Quantity_Color(0.93, 0.95, 0.98, Quantity_TOC_sRGB),
                               Quantity_Color(0.72, 0.78, 0.86, Quantity_TOC_sRGB), Aspect_GFM_VER, false);
    view_->SetProj(V3d_XposYnegZpos);
    SetGridStep(gridStep_);
    // Parts that would cover a pixel or two are not drawn: a weld seen across a hundred staircases is a dot, and the
    // software renderer spends as long on a dot as on a tread.
    Graphic3d_ZLayerSettings layer = viewer_->ZLayerSettings(Graphic3d_ZLayerId_Default);
    layer.SetCullingSize(kSmallestDrawnPixels);
    viewer_->SetZLayerSettings(Graphic3d_ZLayerId_Default, layer);

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setColorSpace(QColorSpace(QColorSpace::SRgb));
    setFormat(format);
    setTextureFormat(kSrgb8Alpha8);
}

ModelView::~ModelView() { ReleaseViewer(); }

void ModelView::ReleaseViewer() {
    if (viewer_.IsNull()) return;
    // The viewer goes before Qt's GL context does, or the context's teardown finds it half gone.
    Handle(Aspect_DisplayConnection) display = viewer_->Driver()->GetDisplayConnection();
    if (!context_.IsNull()) context_->RemoveAll(false);
    context_.Nullify();
    rubberBand_.Nullify();
    if (!view_.IsNull()) view_->Remove();
    view_.Nullify();
    viewer_.Nullify();
    makeCurrent();
    display.Nullify();
}

void ModelView::closeEvent(QCloseEvent* event) { QOpenGLWidget::closeEvent(event); }

void ModelView::initializeGL() {
    const QSize size = this->size() * devicePixelRatioF();
    Handle(OpenGl_Context) gl = new OpenGl_Context();
    if (!gl->Init(false)) return;
    Handle(Aspect_NeutralWindow) window = Handle(Aspect_NeutralWindow)::DownCast(view_->Window());
    if (window.IsNull()) {
        window = new Aspect_NeutralWindow();
        // The top-level window's handle, never the view's own: asking a widget for its winId() makes it a native
        // child window, which Qt cannot compose with the rest of the window (all but the view stays black, and the
        // view draws over dialogs). The viewer draws into Qt's framebuffer either way.
        window->SetNativeHandle(static_cast<Aspect_Drawable>(this->window()->winId()));
    }
    window->SetSize(std::max(1, size.width()), std::max(1, size.height()));
    view_->SetWindow(window, gl->RenderingContext());
}

void ModelView::paintGL() {
    if (view_.IsNull() || view_->Window().IsNull()) return;
    Handle(OpenGl_GraphicDriver) driver = Handle(OpenGl_GraphicDriver)::DownCast(viewer_->Driver());
    const Handle(OpenGl_Context)& gl = driver->GetSharedContext();
    Handle(OpenGl_FrameBuffer) fbo = gl->DefaultFrameBuffer();
    if (fbo.IsNull()) {
        fbo = new OpenGl_FrameBuffer();
        gl->SetDefaultFrameBuffer(fbo);
    }
    if (!fbo->InitWrapper(gl)) return;
    Handle(Aspect_NeutralWindow) window = Handle(Aspect_NeutralWindow)::DownCast(view_->Window());
    Graphic3d_Vec2i oldSize;
    window->Size(oldSize.x(), oldSize.y());
    const Graphic3d_Vec2i newSize(fbo->GetVPSizeX(), fbo->GetVPSizeY());
    if (newSize != oldSize) {
        window->SetSize(newSize.x(), newSize.y());
        view_->MustBeResized();
        view_->Invalidate();
    }
    view_->InvalidateImmediate();
    FlushViewEvents(context_, view_, true);
}

void ModelView::handleViewRedraw(const Handle(AIS_InteractiveContext)& context, const Handle(V3d_View)& view) {
    AIS_ViewController::handleViewRedraw(context, view);
    if (myToAskNextFrame) update();
}

void ModelView::SetStandardView(StandardView which) {
    switch (which) {
    case StandardView::Iso: view_->SetProj(V3d_XposYnegZpos); break;
    case StandardView::Top: view_->SetProj(V3d_Zpos); break;
    case StandardView::Front: view_->SetProj(V3d_Yneg); break;
    case StandardView::Right: view_->SetProj(V3d_Xpos); break;
    }
    update();
}

void ModelView::FitAll(const Bnd_Box& box) {
    Bnd_Box fit = box;
    if (fit.IsVoid()) fit.Update(-gridStep_ * 12, -gridStep_ * 12, 0, gridStep_ * 12, gridStep_ * 12, gridStep_ * 16);
    view_->FitAll(fit, 0.08, false);
    view_->ZFitAll();
    update();
}

void ModelView::SetGridStep(double step) {
    gridStep_ = step;
    viewer_->SetRectangularGridValues(0, 0, step, step, 0);
    viewer_->SetRectangularGridGraphicValues(step * 30, step * 30, 0);
    viewer_->ActivateGrid(Aspect_GT_Rectangular, Aspect_GDM_Lines);
}

void ModelView::StartPicking(PickPlane plane) {
    picking_ = true;
    plane_ = plane;
    setCursor(Qt::CrossCursor);
}

void ModelView::StopPicking() {
    picking_ = false;
    plane_ = {};
    ShowRubberBand(std::nullopt);
    unsetCursor();
}

std::optional<gp_Pnt> ModelView::OnPlane(const QPoint& position) const {
    Standard_Real x, y, z, vx, vy, vz;
    view_->ConvertWithProj(position.x(), position.y(), x, y, z, vx, vy, vz);
    const gp_Pnt eye(x, y, z);
    const gp_Vec ray(vx, vy, vz);
    gp_Pnt origin = plane_.anchor.value_or(gp::Origin());
    gp_Vec normal(0, 0, 1);
    bool upright = false;
    if (plane_.anchor) {
        // The upper point is read on the upright plane through the first one that faces the viewer.
        const gp_Vec flat(ray.X(), ray.Y(), 0);
        if (flat.Magnitude() > 1e-6 * ray.Magnitude()) {
            normal = flat.Normalized();
            upright = true;
        }
    }
    const double along = ray.Dot(normal);
    if (std::abs(along) < 1e-12) return std::nullopt;
    const double t = gp_Vec(eye, origin).Dot(normal) / along;
    gp_Pnt hit = eye.Translated(ray * t);
    if (!upright) return gp_Pnt(Snap(hit.X(), gridStep_), Snap(hit.Y(), gridStep_), origin.Z());
    const gp_Vec across = gp_Vec(0, 0, 1).Crossed(normal).Normalized();
    const double s = Snap(gp_Vec(origin, hit).Dot(across), gridStep_);
    gp_Pnt out = origin.Translated(across * s);
    out.SetZ(Snap(hit.Z(), gridStep_));
    return out;
}

std::optional<gp_Pnt> ModelView::PointAt(const QPoint& position) const {
    std::optional<gp_Pnt> best;
    double bestDistance = kVertexSnapPixels;
    const auto consider = [&](const gp_Pnt& p) {
        const QPoint at = PositionOf(p);
        const double d = std::hypot(at.x() - position.x(), at.y() - position.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    };
    for (const gp_Pnt& p : axisPoints_) consider(p);
    context_->MoveTo(position.x(), position.y(), view_, false);
    if (context_->HasDetected() && context_->MainSelector()->NbPicked() > 0) {
        const gp_Pnt hit = context_->MainSelector()->PickedPoint(1);
        const TopoDS_Shape shape = ShownShape(context_->DetectedInteractive());
        for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next())
            consider(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
        return best ? best : hit;
    }
    return best ? best : OnPlane(position);
}

QPoint ModelView::PositionOf(const gp_Pnt& point) const {
    Standard_Integer x = 0, y = 0;
    view_->Convert(point.X(), point.Y(), point.Z(), x, y);
    return {x, y};
}

void ModelView::ShowRubberBand(const std::optional<gp_Pnt>& to) {
    if (!rubberBand_.IsNull()) {
        context_->Remove(rubberBand_, false);
        rubberBand_.Nullify();
    }
    if (!to || !plane_.anchor || plane_.anchor->Distance(*to) < 1e-9) return;
    rubberBand_ = new AIS_Shape(BRepBuilderAPI_MakeEdge(*plane_.anchor, *to).Edge());
    rubberBand_->SetColor(Quantity_NOC_ORANGERED);
    rubberBand_->SetWidth(2);
    context_->Display(rubberBand_, AIS_WireFrame, -1, false);
}

QImage ModelView::Render() { return grabFramebuffer(); }

void ModelView::Refresh() {
    if (!view_.IsNull()) view_->Invalidate();
    update();
}

bool ModelView::UpdateMouseClick(const Graphic3d_Vec2i& point, Aspect_VKeyMouse button, Aspect_VKeyFlags /*modifiers*/,
                                 bool /*isDoubleClick*/) {
    if (button != Aspect_VKeyMouse_LeftButton || view_.IsNull()) return false;
    const QPoint position(point.x(), point.y());
    if (picking_) {
        if (const auto p = PointAt(position)) emit pointClicked(p->X(), p->Y(), p->Z());
        return false;
    }
    context_->MoveTo(position.x(), position.y(), view_, false);
    context_->SelectDetected(AIS_SelectionScheme_Replace);
    emit selectionChanged();
    update();
    return true;
}

void ModelView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void ModelView::mousePressEvent(QMouseEvent* event) {
    QOpenGLWidget::mousePressEvent(event);
    const QPoint p = (event->position() * devicePixelRatioF()).toPoint();
    if (!view_.IsNull() && UpdateMouseButtons(Graphic3d_Vec2i(p.x(), p.y()), ToVKeys(event->buttons()),
                                              ToVKeys(event->modifiers()), false))
        update();
}

void ModelView::mouseReleaseEvent(QMouseEvent* event) {
    QOpenGLWidget::mouseReleaseEvent(event);
    const QPoint p = (event->position() * devicePixelRatioF()).toPoint();
    if (!view_.IsNull() && UpdateMouseButtons(Graphic3d_Vec2i(p.x(), p.y()), ToVKeys(event->buttons()),
                                              ToVKeys(event->modifiers()), false))
        update();
}

void ModelView::mouseMoveEvent(QMouseEvent* event) {
    QOpenGLWidget::mouseMoveEvent(event);
    const QPoint p = (event->position() * devicePixelRatioF()).toPoint();
    if (view_.IsNull()) return;
    if (picking_ && plane_.anchor && event->buttons() == Qt::NoButton) {
        ShowRubberBand(PointAt(p));
        update();
    }
    if (UpdateMousePosition(Graphic3d_Vec2i(p.x(), p.y()), ToVKeys(event->buttons()), ToVKeys(event->modifiers()),
                            false))
        update();
}

void ModelView::wheelEvent(QWheelEvent* event) {
    QOpenGLWidget::wheelEvent(event);
    const QPoint p = (event->position() * devicePixelRatioF()).toPoint();
    if (!view_.IsNull() && UpdateZoom(Aspect_ScrollDelta(Graphic3d_Vec2i(p.x(), p.y()), event->angleDelta().y() / 8.0)))
        update();
}

} // namespace wb::studio
