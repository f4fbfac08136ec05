// BLP textures decoded from memory; small pictures are also written as PNG.
#include "BLP2PNGObject.h"
#include "Require.h"
#include "ScratchDir.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > CBLP2PNGObject::MaxFileSize)
        return 0;
    const CBLP2PNGObject converter;
    CBLP2PNGObject::Image_t image;
    const int result = converter.Decode(data, static_cast<uint32_t>(size), image);
    if (result != CBLP2PNGObject::Success)
        return 0;

    // What a successful decode promises.
    FUZZ_REQUIRE(image.width > 0 && image.height > 0);
    FUZZ_REQUIRE(image.width <= CBLP2PNGObject::MaxDimension && image.height <= CBLP2PNGObject::MaxDimension);
    FUZZ_REQUIRE(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
    if (!image.hasAlpha)
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            FUZZ_REQUIRE(image.rgba[i] == 255);

    if (static_cast<size_t>(image.width) * image.height <= 64 * 64) {
        static const std::string png = Scratch() / "out.png";
        FUZZ_REQUIRE(converter.WritePNG(image, png) == CBLP2PNGObject::Success);
    }
    return 0;
}
