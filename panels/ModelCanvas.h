#pragma once
#include <memory>
#include <vector>

#include "ModelRenderer.h"
#include "OrbitCanvas.h"

class CRenderModel;

// The model page's 3D view: the shared renderer, turned about the model's
// centre. A model shown before the context is made waits for it.
class CModelCanvas : public COrbitCanvas {
public:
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

private:
    bool Prepare() override;
    void Render() override;

    CModelRenderer renderer;
    bool rendererReady = false;
    std::unique_ptr<CRenderModel> pending;   // waiting for the context
    bool hasModel = false;
    CModelRenderer::DrawOptions_t options;
    std::vector<float> bones;
    bool bonesChanged = false;   // not yet handed to the renderer
};
