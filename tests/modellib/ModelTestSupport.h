#pragma once
#include <string>
#include <utility>
#include <vector>

#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "TempDir.h"

// What the converter double was asked to do, in call order.
struct ConverterCall_t {
    std::string pngPath;
    std::vector<unsigned char> bytes;
};
std::vector<ConverterCall_t>& ConverterCalls();
// Bytes starting with this make the double refuse the texture.
extern const char* const RejectedTexture;

inline std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

inline std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    for (char byte : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return wide;
}

// Writes an archive holding the given entries; fails the test when it cannot.
std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries);

std::vector<unsigned char> ReadRealFile(const std::string& relative);
