#pragma once
#include <memory>
#include <string>

#include <wx/glcanvas.h>

#include "OrbitCamera.h"

class wxImage;

// A 3D view turned about a centre with the mouse, in an OpenGL 3.3 core
// context of the window: left-drag turns, right-drag pans, the wheel zooms,
// a double click goes back to the first view. The context is made on the
// first paint, when the window is on screen; the view that derives fills
// Prepare (its renderer) and Render (one frame).
class COrbitCanvas : public wxGLCanvas {
public:
    // The canvas wants these of the display; IsDisplaySupported tells
    // whether it has them.
    static wxGLAttributes Attributes();

    COrbitCanvas(wxWindow* parent, const wxGLAttributes& attributes);

    // Back to the first view.
    virtual void ResetView();
    COrbitCamera& Camera() { return camera; }

    // Draws and reads back what the window shows; an invalid image when
    // there is no context to draw with (not on screen, no OpenGL 3.3).
    wxImage Snapshot();
    // Why the view cannot draw, when it cannot.
    const std::string& Problem() const { return problem; }

protected:
    // Makes the context current, the first time builds the renderer and
    // hands it what waits; false when nothing can be drawn.
    virtual bool Prepare() = 0;
    virtual void Render() = 0;

    // Makes the context current, making it first when the window is on
    // screen; false (and Problem said when it cannot be made) otherwise.
    bool MakeCurrent();
    // Makes the context current only when it was made already.
    bool MadeCurrent();

    COrbitCamera camera;
    std::string problem;

private:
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
    Drag drag = Drag::None;
    wxPoint last;
};
