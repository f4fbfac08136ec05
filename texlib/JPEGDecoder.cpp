#include "JPEGDecoder.h"
#include "BLP2PNGObject.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct ErrorManager_t {
    jpeg_error_mgr base;
    jmp_buf escape;
    bool damaged;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager_t*>(info->err)->escape, 1);
}

// Warnings mean damaged data (a stream cut short, a bad Huffman code); the
// library would go on and fill the rest with grey. Stray bytes between
// markers do no harm to the picture.
void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    ErrorManager_t* errors = reinterpret_cast<ErrorManager_t*>(info->err);
    ++errors->base.num_warnings;
    if (errors->base.msg_code != JWRN_EXTRANEOUS_DATA)
        errors->damaged = true;
}

// Plain C style: setjmp and longjmp must not cross objects with destructors,
// so everything that lives across them is owned by the caller.
int DecodeInto(jpeg_decompress_struct& info, ErrorManager_t& errors, const uint8_t* data, size_t size,
               uint32_t width, uint32_t height, bool useAlpha, std::vector<uint8_t>& rgba,
               std::vector<uint8_t>& row)
{
    if (setjmp(errors.escape))
        return CBLP2PNGObject::ErrorCorrupt;

    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = CJPEGDecoder::MaxMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return CBLP2PNGObject::ErrorCorrupt;
    if (info.num_components != 4)
        return CBLP2PNGObject::ErrorUnsupported;
    if (info.image_width != width || info.image_height != height)
        return CBLP2PNGObject::ErrorCorrupt;
    // Whatever markers say, the components are stored as they are.
    info.jpeg_color_space = JCS_CMYK;
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4)
        return CBLP2PNGObject::ErrorCorrupt;

    // Only now that the stream agrees with the header is the picture allocated.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    row.resize(static_cast<size_t>(width) * 4);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    while (info.output_scanline < info.output_height) {
        const uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return CBLP2PNGObject::ErrorCorrupt;
        uint8_t* out = rgba.data() + y * rowBytes;
        const uint8_t* in = row.data();
        for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = useAlpha ? in[3] : 255;
        }
    }
    jpeg_finish_decompress(&info);
    return errors.damaged ? CBLP2PNGObject::ErrorCorrupt : CBLP2PNGObject::Success;
}

} // namespace

int CJPEGDecoder::Decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, bool useAlpha,
                         std::vector<uint8_t>& rgba)
{
    if (size == 0 || width == 0 || height == 0)
        return CBLP2PNGObject::ErrorCorrupt;
    rgba.clear();
    std::vector<uint8_t> row;
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    ErrorManager_t errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    errors.damaged = false;
    int result;
    try {
        result = DecodeInto(info, errors, data, size, width, height, useAlpha, rgba, row);
    } catch (...) {
        result = CBLP2PNGObject::ErrorInput;   // out of memory
    }
    jpeg_destroy_decompress(&info);
    if (result != CBLP2PNGObject::Success)
        rgba.clear();
    return result;
}
