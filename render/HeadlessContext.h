#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An OpenGL 3.3 core context without a window or a display: EGL on Mesa's
// surfaceless platform (a GPU's render node where the machine has one,
// Mesa's software rasteriser otherwise), drawing into a framebuffer of its
// own. One per thread; it stays current on the thread that created it.
class CHeadlessContext {
public:
    CHeadlessContext() = default;
    ~CHeadlessContext();
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;

    // false with the reason when no context can be had.
    bool Create(std::string& error);
    // (Re)makes the framebuffer, with that many samples per pixel (1 for
    // none; more than the GL offers is cut down), and binds it.
    bool SetSize(int width, int height, int samples, std::string& error);
    // Binds the framebuffer for drawing.
    void Bind();
    // What was drawn, as straight (not premultiplied) R, G, B, A, rows top
    // to bottom.
    void ReadPixels(std::vector<uint8_t>& rgba);
    // Waits until the GL has drawn everything asked of it.
    void Finish();
    // The GL's own name for what draws ("llvmpipe ...").
    std::string Renderer() const;
    void Destroy();

    int Width() const { return width; }
    int Height() const { return height; }

private:
    bool TryCreate(std::string& error);
    void ReleaseFramebuffer();

    void* display = nullptr;   // EGLDisplay
    void* context = nullptr;   // EGLContext
    unsigned drawFramebuffer = 0, drawColour = 0, drawDepth = 0;
    unsigned readFramebuffer = 0, readColour = 0;   // the resolved picture when drawing has samples
    int width = 0;
    int height = 0;
    int samples = 1;
};
