#include "WorldCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <cmath>

#include "ModelCanvas.h"
#include "ModelRenderer.h"
#include "WorldDrawList.h"

namespace {

// As the model view's.
const float TurnPerPixel = 0.5f;
const float ZoomPerNotch = 1.15f;

} // namespace

wxGLAttributes CWorldCanvas::Attributes()
{
    return CModelCanvas::Attributes();
}

CWorldCanvas::CWorldCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetMinSize(wxSize(120, 80));
    Bind(wxEVT_PAINT, &CWorldCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, &CWorldCanvas::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CWorldCanvas::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CWorldCanvas::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &CWorldCanvas::OnMouseUp, this);
    Bind(wxEVT_MOTION, &CWorldCanvas::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CWorldCanvas::OnWheel, this);
    Bind(wxEVT_LEFT_DCLICK, &CWorldCanvas::OnDoubleClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWorldCanvas::OnCaptureLost, this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    options.background[0] = 58 / 255.0f, options.background[1] = 62 / 255.0f, options.background[2] = 70 / 255.0f;
}

CWorldCanvas::~CWorldCanvas()
{
    if (context && rendererReady && context->SetCurrent(*this))
        renderer.Release();
}

bool CWorldCanvas::Prepare()
{
    if (!IsShownOnScreen())
        return false;
    if (!context) {
        wxGLContextAttrs wanted;
        wanted.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        context.reset(new wxGLContext(this, nullptr, &wanted));
        if (!context->IsOK()) {
            problem = "no OpenGL 3.3 core context";
            return false;
        }
    }
    if (!context->IsOK() || !context->SetCurrent(*this))
        return false;
    if (!rendererReady) {
        if (!problem.empty() || !renderer.Init(problem))
            return false;
        rendererReady = true;
    }
    if (pending) {
        renderer.SetList(*pending);
        pending.reset();
    }
    return true;
}

void CWorldCanvas::Render()
{
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    renderer.Draw(camera, size.GetWidth(), size.GetHeight(), options);
}

void CWorldCanvas::ShowList(std::unique_ptr<CWorldDrawList> list)
{
    hasList = list && !list->Empty();
    if (!list)
        list.reset(new CWorldDrawList);
    const Render::Bounds_t bounds = list->Bounds();
    if (!bounds.empty)
        camera.Frame(glm::vec3(bounds.centre[0], bounds.centre[1], bounds.centre[2]), bounds.radius);
    if (topDown)
        camera.SetAngles(180, 90);
    pending = std::move(list);
    if (rendererReady && context && context->SetCurrent(*this)) {
        renderer.SetList(*pending);
        pending.reset();
    }
    Refresh(false);
}

void CWorldCanvas::SetWireframe(bool on)
{
    options.wireframe = on;
    Refresh(false);
}

void CWorldCanvas::SetTextures(bool on)
{
    options.textures = on;
    Refresh(false);
}

void CWorldCanvas::SetGrid(bool on)
{
    options.grid = on;
    Refresh(false);
}

void CWorldCanvas::SetHiddenGroups(const std::vector<bool>& hidden)
{
    options.hiddenGroups = hidden;
    Refresh(false);
}

void CWorldCanvas::SetTopDown(bool on)
{
    topDown = on;
    camera.Reset();
    if (on)
        camera.SetAngles(180, 90);
    Refresh(false);
}

void CWorldCanvas::ResetView()
{
    SetTopDown(topDown);
}

wxImage CWorldCanvas::Snapshot()
{
    if (!Prepare())
        return wxImage();
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    Render();
    std::vector<uint8_t> rgba;
    CModelRenderer::ReadBack(size.GetWidth(), size.GetHeight(), rgba);
    wxImage image(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1));
    unsigned char* rgb = image.GetData();
    for (size_t i = 0, pixels = rgba.size() / 4; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = rgba[i * 4 + c];
    return image;
}

void CWorldCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!Prepare())
        return;
    Render();
    SwapBuffers();
}

void CWorldCanvas::OnMouseDown(wxMouseEvent& event)
{
    drag = event.LeftDown() ? Drag::Turn : Drag::Pan;
    last = event.GetPosition();
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
}

void CWorldCanvas::OnMouseUp(wxMouseEvent& event)
{
    drag = Drag::None;
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void CWorldCanvas::OnMotion(wxMouseEvent& event)
{
    if (drag == Drag::None || !event.Dragging())
        return;
    const wxPoint now = event.GetPosition();
    const float dx = static_cast<float>(now.x - last.x), dy = static_cast<float>(now.y - last.y);
    last = now;
    if (drag == Drag::Turn) {
        camera.Turn(-dx * TurnPerPixel, dy * TurnPerPixel);
    } else {
        const wxSize size = GetClientSize();
        const float side = static_cast<float>(std::max(1, std::min(size.GetWidth(), size.GetHeight())));
        camera.Pan(dx / side, -dy / side);
    }
    Refresh(false);
}

void CWorldCanvas::OnWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    camera.Zoom(std::pow(ZoomPerNotch, static_cast<float>(event.GetWheelRotation()) / delta));
    Refresh(false);
}

void CWorldCanvas::OnDoubleClick(wxMouseEvent&)
{
    ResetView();
}

void CWorldCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    drag = Drag::None;
}
