#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Grey PNG pictures for the maps users rebuild terrain from: 16 bits for
// heights, 8 for alpha maps. Rows top to bottom.
namespace GreyPng {

// true when the file was written.
bool Write16(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels);
bool Write8(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels);

} // namespace GreyPng
