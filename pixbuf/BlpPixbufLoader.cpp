// The gdk-pixbuf loader of BLP textures: GTK image viewers, file choosers
// and thumbnailers open .blp files through it. The bytes are gathered as
// they arrive and decoded at the end by Tincture (every encoding it reads:
// palette, DXT1/3/5, JPEG, raw BGRA), the top mip level only.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gmodule.h>

#include <BLP2PNGObject.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

struct LoadContext_t {
    GdkPixbufModuleSizeFunc size = nullptr;
    GdkPixbufModulePreparedFunc prepared = nullptr;
    GdkPixbufModuleUpdatedFunc updated = nullptr;
    gpointer user = nullptr;
    std::vector<unsigned char> bytes;
};

gpointer BeginLoad(GdkPixbufModuleSizeFunc size, GdkPixbufModulePreparedFunc prepared,
                   GdkPixbufModuleUpdatedFunc updated, gpointer user, GError** error)
{
    LoadContext_t* context = new (std::nothrow) LoadContext_t;
    if (context == nullptr) {
        g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Not enough memory");
        return nullptr;
    }
    context->size = size;
    context->prepared = prepared;
    context->updated = updated;
    context->user = user;
    return context;
}

gboolean LoadIncrement(gpointer data, const guchar* bytes, guint size, GError** error)
{
    LoadContext_t* context = static_cast<LoadContext_t*>(data);
    if (context->bytes.size() + size > CBLP2PNGObject::MaxFileSize) {
        g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
                            "The BLP texture is larger than any texture Tincture reads");
        return FALSE;
    }
    try {
        context->bytes.insert(context->bytes.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Not enough memory");
        return FALSE;
    }
    return TRUE;
}

// Decodes what arrived and hands the picture over; the context goes in any case.
gboolean StopLoad(gpointer data, GError** error)
{
    LoadContext_t* context = static_cast<LoadContext_t*>(data);
    CBLP2PNGObject::Image_t image;
    const int result = CBLP2PNGObject().Decode(context->bytes.data(), static_cast<uint32_t>(context->bytes.size()), image);
    gboolean ok = FALSE;
    if (result != CBLP2PNGObject::Success) {
        g_set_error(error, GDK_PIXBUF_ERROR,
                    result == CBLP2PNGObject::ErrorNotBLP || result == CBLP2PNGObject::ErrorUnsupported
                        ? GDK_PIXBUF_ERROR_UNKNOWN_TYPE
                        : GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
                    "Cannot read the BLP texture: %s", CBLP2PNGObject::ResultText(result));
    } else {
        int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
        // The caller may ask for no picture at all (it wanted the size only).
        if (context->size)
            context->size(&width, &height, context->user);
        if (width == 0 || height == 0) {
            ok = TRUE;
        } else {
            GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, image.hasAlpha, 8, static_cast<int>(image.width),
                                               static_cast<int>(image.height));
            if (pixbuf == nullptr) {
                g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "Not enough memory");
            } else {
                guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
                const int stride = gdk_pixbuf_get_rowstride(pixbuf);
                const int channels = image.hasAlpha ? 4 : 3;
                for (uint32_t y = 0; y < image.height; ++y) {
                    const uint8_t* from = image.rgba.data() + size_t(y) * image.width * 4;
                    guchar* to = pixels + size_t(y) * stride;
                    for (uint32_t x = 0; x < image.width; ++x)
                        std::memcpy(to + size_t(x) * channels, from + size_t(x) * 4, channels);
                }
                if (context->prepared)
                    context->prepared(pixbuf, nullptr, context->user);
                if (context->updated)
                    context->updated(pixbuf, 0, 0, static_cast<int>(image.width), static_cast<int>(image.height),
                                     context->user);
                g_object_unref(pixbuf);
                ok = TRUE;
            }
        }
    }
    delete context;
    return ok;
}

} // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module)
{
    module->begin_load = BeginLoad;
    module->stop_load = StopLoad;
    module->load_increment = LoadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info)
{
    static GdkPixbufModulePattern signature[] = {
        {const_cast<gchar*>("BLP1"), nullptr, 100},
        {const_cast<gchar*>("BLP2"), nullptr, 100},
        {nullptr, nullptr, 0},
    };
    static gchar* mimeTypes[] = {const_cast<gchar*>("image/x-blp"), nullptr};
    static gchar* extensions[] = {const_cast<gchar*>("blp"), nullptr};
    info->name = const_cast<gchar*>("blp");
    info->signature = signature;
    info->description = const_cast<gchar*>("BLP texture");
    info->mime_types = mimeTypes;
    info->extensions = extensions;
    info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
    info->license = const_cast<gchar*>("Vellum");
}

} // extern "C"
