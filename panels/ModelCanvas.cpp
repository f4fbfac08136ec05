#include "ModelCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <cmath>

#include "RenderModel.h"

namespace {

// Degrees the model turns per pixel dragged.
const float TurnPerPixel = 0.5f;
// How much closer one notch of the wheel comes.
const float ZoomPerNotch = 1.15f;

} // namespace

wxGLAttributes CModelCanvas::Attributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

CModelCanvas::CModelCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetMinSize(wxSize(120, 80));
    Bind(wxEVT_PAINT, &CModelCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CModelCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CModelCanvas::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CModelCanvas::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CModelCanvas::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &CModelCanvas::OnMouseUp, this);
    Bind(wxEVT_MOTION, &CModelCanvas::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CModelCanvas::OnWheel, this);
    Bind(wxEVT_LEFT_DCLICK, &CModelCanvas::OnDoubleClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CModelCanvas::OnCaptureLost, this);
    // The GL clears every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CModelCanvas::~CModelCanvas()
{
    // What the renderer holds lives in the context: freed while it exists.
    if (context && rendererReady && context->SetCurrent(*this))
        renderer.Release();
}

bool CModelCanvas::Prepare()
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
        if (!problem.empty())
            return false;
        if (!renderer.Init(problem))
            return false;
        rendererReady = true;
    }
    if (pending) {
        renderer.SetModel(*pending);
        pending.reset();
    }
    return true;
}

void CModelCanvas::Render()
{
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    if (bonesChanged) {
        renderer.SetBones(bones);
        bonesChanged = false;
    }
    renderer.Draw(camera, size.GetWidth(), size.GetHeight(), options);
}

void CModelCanvas::ShowModel(std::unique_ptr<CRenderModel> model)
{
    hasModel = model && !model->Empty();
    if (hasModel) {
        const Render::Bounds_t& bounds = model->Bounds();
        camera.Frame(glm::vec3(bounds.centre[0], bounds.centre[1], bounds.centre[2]), bounds.radius);
        pending = std::move(model);
    } else {
        pending.reset(new CRenderModel);
    }
    options.hidden.clear();
    bones.clear();
    bonesChanged = false;
    // Handed over now when the context is there, else on the first paint.
    if (rendererReady && context && context->SetCurrent(*this)) {
        renderer.SetModel(*pending);
        pending.reset();
    }
    Refresh(false);
}

void CModelCanvas::SetBones(std::vector<float> matrices)
{
    bones = std::move(matrices);
    bonesChanged = true;
    Refresh(false);
}

void CModelCanvas::Clear()
{
    ShowModel(nullptr);
}

void CModelCanvas::SetWireframe(bool on)
{
    options.wireframe = on;
    Refresh(false);
}

void CModelCanvas::SetTextures(bool on)
{
    options.textures = on;
    Refresh(false);
}

void CModelCanvas::SetGrid(bool on)
{
    options.grid = on;
    Refresh(false);
}

void CModelCanvas::SetBackground(const wxColour& colour)
{
    options.background[0] = colour.Red() / 255.0f;
    options.background[1] = colour.Green() / 255.0f;
    options.background[2] = colour.Blue() / 255.0f;
    options.background[3] = 1.0f;
    Refresh(false);
}

void CModelCanvas::SetHidden(const std::vector<bool>& hidden)
{
    options.hidden = hidden;
    Refresh(false);
}

void CModelCanvas::ResetView()
{
    camera.Reset();
    Refresh(false);
}

wxImage CModelCanvas::Snapshot()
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

void CModelCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!Prepare())
        return;
    Render();
    SwapBuffers();
}

void CModelCanvas::OnSize(wxSizeEvent& event)
{
    Refresh(false);
    event.Skip();
}

void CModelCanvas::OnMouseDown(wxMouseEvent& event)
{
    drag = event.LeftDown() ? Drag::Turn : Drag::Pan;
    last = event.GetPosition();
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
}

void CModelCanvas::OnMouseUp(wxMouseEvent& event)
{
    drag = Drag::None;
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void CModelCanvas::OnMotion(wxMouseEvent& event)
{
    if (drag == Drag::None || !event.Dragging())
        return;
    const wxPoint now = event.GetPosition();
    const float dx = static_cast<float>(now.x - last.x), dy = static_cast<float>(now.y - last.y);
    last = now;
    if (drag == Drag::Turn) {
        // Dragging right turns the model's front to the right, dragging
        // down shows more of its top.
        camera.Turn(-dx * TurnPerPixel, dy * TurnPerPixel);
    } else {
        const wxSize size = GetClientSize();
        const float side = static_cast<float>(std::max(1, std::min(size.GetWidth(), size.GetHeight())));
        camera.Pan(dx / side, -dy / side);
    }
    Refresh(false);
}

void CModelCanvas::OnWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    camera.Zoom(std::pow(ZoomPerNotch, static_cast<float>(event.GetWheelRotation()) / delta));
    Refresh(false);
}

void CModelCanvas::OnDoubleClick(wxMouseEvent&)
{
    ResetView();
}

void CModelCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    drag = Drag::None;
}
