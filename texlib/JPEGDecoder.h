#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the JPEG content of BLP1 textures: four components that hold
// blue, green, red and alpha, stored without any colour transform.
class CJPEGDecoder {
public:
    // Decodes one complete JPEG stream into rgba (width * height * 4 bytes,
    // R, G, B, A). The stream must describe exactly width x height pixels.
    // Without useAlpha every alpha is 255. Returns a CBLP2PNGObject result.
    static int Decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, bool useAlpha,
                      std::vector<uint8_t>& rgba);

    // The most memory the JPEG library may take for one picture.
    static const long MaxMemory = 256L << 20;
};
