#pragma once
#include <memory>
#include <vector>

#include "OrbitCanvas.h"
#include "WorldRenderer.h"

class CWorldDrawList;

// The 3D view of the world pages: the world renderer, turned about the
// centre of what is shown. A list shown before the context is made waits
// for it.
class CWorldCanvas : public COrbitCanvas {
public:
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
    // Keeps the top-down view when it is on.
    void ResetView() override;

    // What the last frame drawn sent (draw calls, instances, triangles).
    const CWorldRenderer::FrameCounts_t& LastFrame() const { return renderer.LastFrame(); }

private:
    bool Prepare() override;
    void Render() override;

    CWorldRenderer renderer;
    bool rendererReady = false;
    std::unique_ptr<CWorldDrawList> pending;
    bool hasList = false;
    bool topDown = false;
    CWorldRenderer::DrawOptions_t options;
};
