#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/glcanvas.h>

#include "ModelRenderer.h"
#include "OrbitCamera.h"

class CRenderModel;
class wxImage;

// The model page's 3D view: the shared renderer in an OpenGL 3.3 core
// context of the window. Left-drag turns the model about its centre,
// right-drag pans, the wheel zooms, a double click goes back to the first
// view. The context is made on the first paint, when the window is on
// screen; a model shown before that waits for it.
class CModelCanvas : public wxGLCanvas {
public:
    // The canvas wants these of the display; IsDisplaySupported tells
    // whether it has them.
    static wxGLAttributes Attributes();

    CModelCanvas(wxWindow* parent, const wxGLAttributes& attributes);
    ~CModelCanvas() override;

    // Shows the prepared model, framed from its front; an empty one leaves
    // the view empty.
    void ShowModel(std::unique_ptr<CRenderModel> model);
    void Clear();
    bool HasModel() const { return hasModel; }

    void SetWireframe(bool on);
    void SetTextures(bool on);
    void SetGrid(bool on);
    void SetBackground(const wxColour& colour);
    // By batch (the prepared model's sub-meshes with triangles).
    void SetHidden(const std::vector<bool>& hidden);
    // Poses the model shown: 16 floats a bone (CBonePose::Evaluate); empty
    // for the rest pose. ShowModel returns to the rest pose.
    void SetBones(std::vector<float> matrices);
    const std::vector<float>& Bones() const { return bones; }
    const CModelRenderer::DrawOptions_t& Options() const { return options; }
    // Back to the first view of the model.
    void ResetView();
    COrbitCamera& Camera() { return camera; }

    // Draws and reads back what the window shows; an invalid image when
    // there is no context to draw with (not on screen, no OpenGL 3.3).
    wxImage Snapshot();
    // Why the view cannot draw, when it cannot.
    const std::string& Problem() const { return problem; }

private:
    // Makes the context current, the first time builds the renderer, and
    // hands it a waiting model; false when nothing can be drawn.
    bool Prepare();
    void Render();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    enum class Drag { None, Turn, Pan };

    std::unique_ptr<wxGLContext> context;
    CModelRenderer renderer;
    bool rendererReady = false;
    std::string problem;
    std::unique_ptr<CRenderModel> pending;   // waiting for the context
    bool hasModel = false;
    COrbitCamera camera;
    CModelRenderer::DrawOptions_t options;
    std::vector<float> bones;
    bool bonesChanged = false;   // not yet handed to the renderer
    Drag drag = Drag::None;
    wxPoint last;
};
