#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessContext.h"
#include "ModelRenderer.h"

class CRenderModel;

// Pictures of models without a window: the shared renderer in a headless
// context, the camera framing each model from its front. The background
// is clear (alpha 0) wherever the model does not cover it. One context
// serves any number of pictures.
class CThumbnailRenderer {
public:
    struct View_t {
        int width = 512;
        int height = 512;
        float yaw = 0.0f;     // degrees about the model's Z axis
        float pitch = 0.0f;   // degrees above the model's front
        int samples = 4;      // per pixel, for smooth edges
        // The pose: 16 floats a bone (CBonePose::Evaluate); empty for the rest pose.
        std::vector<float> bones;
    };

    CThumbnailRenderer() = default;
    ~CThumbnailRenderer();
    CThumbnailRenderer(const CThumbnailRenderer&) = delete;
    CThumbnailRenderer& operator=(const CThumbnailRenderer&) = delete;

    bool Start(std::string& error);
    // Draws the model (an empty one leaves the picture clear) and reads the
    // picture back: straight R, G, B, A, rows top to bottom.
    bool Render(const CRenderModel& model, const View_t& view, std::vector<uint8_t>& rgba, std::string& error);

    CHeadlessContext& Context() { return context; }
    CModelRenderer& Renderer() { return renderer; }

private:
    CHeadlessContext context;
    CModelRenderer renderer;
    bool started = false;
    int samples = 0;
};
