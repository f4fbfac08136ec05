/*
 * Builds archives on disk from entries held in memory and loads files whole from a real-data
 * directory fixed at compile time.
 */
#include "ModelTestSupport.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries)
{
    CMpqBuilder builder;
    for (const auto& entry : entries)
        builder.Add(entry.first, entry.second);
    std::string error;
    EXPECT_TRUE(builder.Write(path, &error)) << error;
    return path;
}

std::vector<unsigned char> ReadRealFile(const std::string& relative)
{
    // A file that cannot be opened gives an empty vector, not a test failure.
    std::ifstream in(std::string(VELLUM_REALDATA_DIR) + "/" + relative, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
