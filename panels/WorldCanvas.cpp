#include "WorldCanvas.h"

#include "WorldDrawList.h"

CWorldCanvas::CWorldCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : COrbitCanvas(parent, attributes)
{
    options.background[0] = 58 / 255.0f, options.background[1] = 62 / 255.0f, options.background[2] = 70 / 255.0f;
}

CWorldCanvas::~CWorldCanvas()
{
    if (rendererReady && MadeCurrent())
        renderer.Release();
}

bool CWorldCanvas::Prepare()
{
    if (!MakeCurrent())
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
    if (rendererReady && MadeCurrent()) {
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
