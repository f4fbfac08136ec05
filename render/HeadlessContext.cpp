#include "HeadlessContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

bool HasClientExtension(const char* name)
{
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

std::string EglError(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

} // namespace

CHeadlessContext::~CHeadlessContext()
{
    Destroy();
}

bool CHeadlessContext::Create(std::string& error)
{
    Destroy();
    if (!epoxy_has_egl()) {
        error = "no EGL library (libEGL.so.1) is installed";
        return false;
    }
    if (TryCreate(error))
        return true;
    // A render node that cannot draw (no permission, an unsupported GPU)
    // fails the first try; Mesa's software rasteriser needs none. Mesa
    // reads the choice from the environment when the display starts.
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software != nullptr && std::strcmp(software, "1") == 0)
        return false;
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string again;
    if (TryCreate(again))
        return true;
    error += "; with software rendering: " + again;
    return false;
}

namespace {

// Every context of the process shares one EGL display, and eglTerminate
// ends every context on it: the display is terminated only with the last
// context (several workers may each draw with a context of their own).
std::mutex displayLock;
unsigned displayUsers = 0;

} // namespace

bool CHeadlessContext::TryCreate(std::string& error)
{
    // The surfaceless platform needs neither a display server nor a GPU;
    // without it (other EGL vendors) the default display is tried.
    EGLDisplay egl = EGL_NO_DISPLAY;
    if (HasClientExtension("EGL_MESA_platform_surfaceless"))
        egl = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl == EGL_NO_DISPLAY)
        egl = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (egl == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    {
        std::lock_guard<std::mutex> held(displayLock);
        if (!eglInitialize(egl, &major, &minor)) {
            error = EglError("eglInitialize");
            return false;
        }
        ++displayUsers;
    }
    display = egl;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("eglBindAPI(OpenGL)");
        Destroy();
        return false;
    }
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(egl, configWanted, &config, 1, &configs) || configs < 1)
        config = nullptr;   // drawing goes to a framebuffer object: any config, or none, will do
    const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext created = eglCreateContext(egl, config, EGL_NO_CONTEXT, contextWanted);
    if (created == EGL_NO_CONTEXT) {
        error = EglError("creating an OpenGL 3.3 core context");
        Destroy();
        return false;
    }
    context = created;
    if (!eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, created)) {
        error = EglError("eglMakeCurrent without a surface");
        Destroy();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        error = "the context is older than OpenGL 3.3";
        Destroy();
        return false;
    }
    return true;
}

void CHeadlessContext::ReleaseFramebuffer()
{
    if (context == nullptr)
        return;
    for (GLuint* framebuffer : {&drawFramebuffer, &readFramebuffer})
        if (*framebuffer != 0)
            glDeleteFramebuffers(1, framebuffer), *framebuffer = 0;
    for (GLuint* renderbuffer : {&drawColour, &drawDepth, &readColour})
        if (*renderbuffer != 0)
            glDeleteRenderbuffers(1, renderbuffer), *renderbuffer = 0;
}

void CHeadlessContext::Destroy()
{
    ReleaseFramebuffer();
    if (display != nullptr) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != nullptr)
            eglDestroyContext(display, context);
        std::lock_guard<std::mutex> held(displayLock);
        if (displayUsers > 0 && --displayUsers == 0)
            eglTerminate(display);
    }
    display = nullptr;
    context = nullptr;
    width = height = 0;
}

bool CHeadlessContext::SetSize(int newWidth, int newHeight, int newSamples, std::string& error)
{
    if (context == nullptr) {
        error = "no context";
        return false;
    }
    ReleaseFramebuffer();
    GLint maxSize = 0, maxSamples = 1;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (newWidth < 1 || newHeight < 1 || newWidth > maxSize || newHeight > maxSize) {
        error = "the size must be 1 to " + std::to_string(maxSize) + " pixels each way";
        return false;
    }
    width = newWidth;
    height = newHeight;
    samples = newSamples < 1 ? 1 : (newSamples > maxSamples ? maxSamples : newSamples);
    if (samples < 1)
        samples = 1;

    const auto renderbuffer = [&](GLuint& name, GLenum format, GLsizei count) {
        glGenRenderbuffers(1, &name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        if (count > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    renderbuffer(drawColour, GL_RGBA8, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour);
    renderbuffer(drawDepth, GL_DEPTH_COMPONENT24, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        glGenFramebuffers(1, &readFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer);
        renderbuffer(readColour, GL_RGBA8, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readColour);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        error = "the GL cannot draw into a framebuffer of that size";
        ReleaseFramebuffer();
        return false;
    }
    Bind();
    return true;
}

void CHeadlessContext::Bind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
}

void CHeadlessContext::ReadPixels(std::vector<uint8_t>& rgba)
{
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (drawFramebuffer == 0)
        return;
    GLuint source = drawFramebuffer;
    if (readFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = readFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> upward(rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upward.data());
    Bind();
    // GL rows run bottom to top. Blending and resolving leave colours
    // multiplied by their coverage; a picture file wants them whole.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = &upward[static_cast<size_t>(height - 1 - y) * row];
        uint8_t* to = &rgba[static_cast<size_t>(y) * row];
        for (size_t x = 0; x < row; x += 4) {
            const unsigned alpha = from[x + 3];
            for (int c = 0; c < 3; ++c) {
                const unsigned value = alpha == 0 ? 0 : (from[x + c] * 255u + alpha / 2) / alpha;
                to[x + c] = static_cast<uint8_t>(value > 255 ? 255 : value);
            }
            to[x + 3] = static_cast<uint8_t>(alpha);
        }
    }
}

void CHeadlessContext::Finish()
{
    if (context != nullptr)
        glFinish();
}

std::string CHeadlessContext::Renderer() const
{
    if (context == nullptr)
        return std::string();
    const GLubyte* name = glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}
