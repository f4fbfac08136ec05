/*
 * Turns mouse input into camera moves and draws the result through the derived view's Prepare and
 * Render. The mouse handlers change only the camera and the drag state, then ask for a repaint;
 * drawing itself happens in OnPaint or Snapshot, after Prepare has succeeded. The OpenGL context
 * is created lazily in MakeCurrent and kept for the life of the canvas.
 */
#include "OrbitCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ModelRenderer.h"

namespace {

// Degrees the view turns per pixel dragged.
const float TurnPerPixel = 0.5f;
// How much closer one notch of the wheel comes.
const float ZoomPerNotch = 1.15f;

} // namespace

wxGLAttributes COrbitCanvas::Attributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

COrbitCanvas::COrbitCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetMinSize(wxSize(120, 80));
    Bind(wxEVT_PAINT, &COrbitCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &COrbitCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &COrbitCanvas::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &COrbitCanvas::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &COrbitCanvas::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &COrbitCanvas::OnMouseUp, this);
    Bind(wxEVT_MOTION, &COrbitCanvas::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &COrbitCanvas::OnWheel, this);
    Bind(wxEVT_LEFT_DCLICK, &COrbitCanvas::OnDoubleClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &COrbitCanvas::OnCaptureLost, this);
    // The GL clears every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

bool COrbitCanvas::MakeCurrent()
{
    if (!IsShownOnScreen())
        return false;
    // Creation is tried once. A context that failed is kept, so later calls skip this block and
    // return false at the IsOK test instead of trying again at every paint.
    if (!context) {
        wxGLContextAttrs wanted;
        wanted.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        context.reset(new wxGLContext(this, nullptr, &wanted));
        if (!context->IsOK()) {
            problem = "no OpenGL 3.3 core context";
            return false;
        }
    }
    return context->IsOK() && context->SetCurrent(*this);
}

bool COrbitCanvas::MadeCurrent()
{
    return context && context->SetCurrent(*this);
}

void COrbitCanvas::ResetView()
{
    camera.Reset();
    Refresh(false);
}

wxImage COrbitCanvas::Snapshot()
{
    if (!Prepare())
        return wxImage();
    // Client sizes can be in logical units while OpenGL works in pixels: 200 x 100 at a scale of 2
    // reads back 400 x 200.
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    Render();
    std::vector<uint8_t> rgba;
    // Read before any SwapBuffers, because a swap leaves the back buffer's content undefined.
    CModelRenderer::ReadBack(size.GetWidth(), size.GetHeight(), rgba);
    wxImage image(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1));
    unsigned char* rgb = image.GetData();
    // Drops the alpha byte: pixel 2 moves from rgba bytes 8 to 10 to rgb bytes 6 to 8.
    for (size_t i = 0, pixels = rgba.size() / 4; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = rgba[i * 4 + c];
    return image;
}

void COrbitCanvas::OnPaint(wxPaintEvent&)
{
    // The paint DC must be created even when nothing can be drawn; on Windows the area would
    // otherwise stay invalid and paint events would keep coming.
    wxPaintDC dc(this);
    if (!Prepare())
        return;
    Render();
    SwapBuffers();
}

void COrbitCanvas::OnSize(wxSizeEvent& event)
{
    Refresh(false);
    event.Skip();
}

void COrbitCanvas::OnMouseDown(wxMouseEvent& event)
{
    drag = event.LeftDown() ? Drag::Turn : Drag::Pan;
    last = event.GetPosition();
    SetFocus();
    // Capture lets a drag go on outside the window. The test matters when the second button goes
    // down during a drag, as the mouse is then already captured.
    if (!HasCapture())
        CaptureMouse();
}

void COrbitCanvas::OnMouseUp(wxMouseEvent& event)
{
    drag = Drag::None;
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void COrbitCanvas::OnMotion(wxMouseEvent& event)
{
    if (drag == Drag::None || !event.Dragging())
        return;
    const wxPoint now = event.GetPosition();
    const float dx = static_cast<float>(now.x - last.x), dy = static_cast<float>(now.y - last.y);
    last = now;
    if (drag == Drag::Turn) {
        // Dragging right turns the front to the right, dragging down shows
        // more of the top.
        camera.Turn(-dx * TurnPerPixel, dy * TurnPerPixel);
    } else {
        const wxSize size = GetClientSize();
        // Pan gets fractions of the shorter side: 50 pixels in a 400 x 200 window are 0.25. The
        // lower bound of 1 prevents division by zero, and y is negated because window coordinates
        // grow downwards.
        const float side = static_cast<float>(std::max(1, std::min(size.GetWidth(), size.GetHeight())));
        camera.Pan(dx / side, -dy / side);
    }
    Refresh(false);
}

void COrbitCanvas::OnWheel(wxMouseEvent& event)
{
    // A full notch, 120 of 120, gives 1.15, and one back gives 1 / 1.15. Finer wheels send parts
    // of a notch and get the matching root. A delta of 0 would divide by zero, hence the fallback.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    camera.Zoom(std::pow(ZoomPerNotch, static_cast<float>(event.GetWheelRotation()) / delta));
    Refresh(false);
}

void COrbitCanvas::OnDoubleClick(wxMouseEvent&)
{
    ResetView();
}

void COrbitCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so only the drag ends and ReleaseMouse must not be called.
    drag = Drag::None;
}
