#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/glcanvas.h>

#include "OrbitCamera.h"
#include "WorldRenderer.h"

class CWorldDrawList;
class wxImage;

// The 3D view of the world pages: the world renderer in an OpenGL 3.3 core
// context of the window, with the model view's mouse: left-drag turns about
// the centre, right-drag pans, the wheel zooms, a double click goes back to
// the first view. The context is made on the first paint; a list shown
// before that waits for it.
class CWorldCanvas : public wxGLCanvas {
public:
    // The model view's: what the canvas wants of the display.
    static wxGLAttributes Attributes();

    CWorldCanvas(wxWindow* parent, const wxGLAttributes& attributes);
    ~CWorldCanvas() override;

    // Shows the list framed from its front; null leaves the view empty.
    void ShowList(std::unique_ptr<CWorldDrawList> list);
    bool HasList() const { return hasList; }

    void SetWireframe(bool on);
    void SetTextures(bool on);
    void SetGrid(bool on);
    void SetHiddenGroups(const std::vector<bool>& hidden);
    // Straight down from above with north (+X) up, or back to the first view.
    void SetTopDown(bool on);
    const CWorldRenderer::DrawOptions_t& Options() const { return options; }
    void ResetView();
    COrbitCamera& Camera() { return camera; }

    // Draws and reads back what the window shows; an invalid image when
    // there is no context to draw with.
    wxImage Snapshot();
    // What the last frame drawn sent (draw calls, instances, triangles).
    const CWorldRenderer::FrameCounts_t& LastFrame() const { return renderer.LastFrame(); }
    const std::string& Problem() const { return problem; }

private:
    bool Prepare();
    void Render();

    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    enum class Drag { None, Turn, Pan };

    std::unique_ptr<wxGLContext> context;
    CWorldRenderer renderer;
    bool rendererReady = false;
    std::string problem;
    std::unique_ptr<CWorldDrawList> pending;
    bool hasList = false;
    bool topDown = false;
    COrbitCamera camera;
    CWorldRenderer::DrawOptions_t options;
    Drag drag = Drag::None;
    wxPoint last;
};
