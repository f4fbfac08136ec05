#include "ThumbnailRenderer.h"

#include "OrbitCamera.h"
#include "RenderModel.h"

#include <algorithm>

namespace {
const long MaxSamples = 64L << 20;
} // namespace

CThumbnailRenderer::~CThumbnailRenderer()
{
    if (started)
        renderer.Release();
}

bool CThumbnailRenderer::Start(std::string& error)
{
    if (started)
        return true;
    if (!context.Create(error))
        return false;
    if (!renderer.Init(error)) {
        context.Destroy();
        return false;
    }
    started = true;
    return true;
}

bool CThumbnailRenderer::Render(const CRenderModel& model, const View_t& view, std::vector<uint8_t>& rgba,
                                std::string& error)
{
    if (!Start(error))
        return false;
    // Large pictures take fewer samples: the drawing buffers stay within
    // 64 million samples (a 4096 x 4096 picture with four each).
    const long pixels = static_cast<long>(view.width) * view.height;
    const int wanted = static_cast<int>(std::max(1L, std::min<long>(view.samples, MaxSamples / std::max(pixels, 1L))));
    if ((view.width != context.Width() || view.height != context.Height() || wanted != samples) &&
        !context.SetSize(view.width, view.height, wanted, error))
        return false;
    samples = wanted;
    context.Bind();
    renderer.SetModel(model);
    renderer.SetBones(view.bones);
    COrbitCamera camera;
    const Render::Bounds_t& bounds = model.Bounds();
    camera.Frame(glm::vec3(bounds.centre[0], bounds.centre[1], bounds.centre[2]), bounds.radius);
    camera.SetAngles(view.yaw, view.pitch);
    renderer.Draw(camera, view.width, view.height, CModelRenderer::DrawOptions_t());
    context.ReadPixels(rgba);
    // The textures and buffers go with the picture: a batch of models holds
    // one model's at a time.
    renderer.ClearModel();
    return true;
}
