#include "ModelCanvas.h"

#include "RenderModel.h"

CModelCanvas::CModelCanvas(wxWindow* parent, const wxGLAttributes& attributes)
    : COrbitCanvas(parent, attributes)
{
}

CModelCanvas::~CModelCanvas()
{
    // What the renderer holds lives in the context: freed while it exists.
    if (rendererReady && MadeCurrent())
        renderer.Release();
}

bool CModelCanvas::Prepare()
{
    if (!MakeCurrent())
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
    if (rendererReady && MadeCurrent()) {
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
