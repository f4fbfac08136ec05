#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes RGBA pixels as PNG: into memory, or as a file that appears only when complete: the
// data goes to a temporary file beside the target, which is renamed over
// the target at the end and removed on any failure.
class CPNGWriter {
public:
    // rgba holds width * height pixels of 4 bytes; without alpha the file is
    // RGB and the fourth byte of each pixel is left out. Returns a
    // CBLP2PNGObject result.
    static int Write(const std::string& path, const uint8_t* rgba, uint32_t width, uint32_t height, bool alpha);
    // The same PNG as bytes in memory; png is empty after a failure.
    static int Encode(std::vector<uint8_t>& png, const uint8_t* rgba, uint32_t width, uint32_t height, bool alpha);

    // zlib level: compression takes most of the time. Level 3 writes a
    // 1024 x 1024 texture about 2.5 times faster than zlib's default level
    // for files some 15-25% larger; most of these PNGs are shown once.
    static const int CompressionLevel = 3;
};
