#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GlProgram.h"
#include "RenderModel.h"

class COrbitCamera;

// Draws a prepared model with OpenGL 3.3 core: textured, lit by one
// directional light (from above left of the viewer) plus ambient light;
// alpha-keyed sub-meshes drop their clear texels, blended ones are drawn
// after the rest in skin order; back faces are culled unless a sub-mesh is
// two-sided. Every call but the constructor and destructor needs the
// context current that Init ran in; Release frees what the renderer holds
// in it (the destructor cannot: the context may be gone by then).
class CModelRenderer {
public:
    struct DrawOptions_t {
        bool textures = true;      // false: every sub-mesh in a plain colour
        bool wireframe = false;    // triangle edges only
        bool grid = false;         // a ground grid under the model
        float background[4] = {0, 0, 0, 0};
        std::vector<bool> hidden;  // by batch; missing entries are shown
    };

    CModelRenderer();
    ~CModelRenderer();
    CModelRenderer(const CModelRenderer&) = delete;
    CModelRenderer& operator=(const CModelRenderer&) = delete;

    // Loads the GL functions and builds the shaders; false with the reason
    // when the context is not OpenGL 3.3 or later.
    bool Init(std::string& error);
    void Release();

    // Copies the model's buffers and textures to the GL; the model itself
    // is not kept.
    void SetModel(const CRenderModel& model);
    void ClearModel();
    bool HasModel() const { return !batches.empty(); }
    // Poses the model set: 16 floats a bone (CBonePose::Evaluate), skinned on
    // the GPU with up to four weights a vertex. Empty matrices draw the rest
    // pose; false (and the rest pose) when their count is not the model's.
    // SetModel returns to the rest pose.
    bool SetBones(const std::vector<float>& matrices);

    // Draws into the bound framebuffer, width x height pixels; only the
    // background when no model is set.
    void Draw(const COrbitCamera& camera, int width, int height, const DrawOptions_t& options);

    // The colours of the framebuffer drawn into (a window's back buffer
    // before it is shown), width x height from the bottom left, as R, G, B,
    // A rows top to bottom.
    static void ReadBack(int width, int height, std::vector<uint8_t>& rgba);

private:
    struct Gl_t;
    void DrawBatches(bool blendedPass, const DrawOptions_t& options);

    std::unique_ptr<Gl_t> gl;
    CGlProgram surface;
    CGlProgram lines;
    std::vector<Render::Batch_t> batches;
    Render::Bounds_t bounds;
};
