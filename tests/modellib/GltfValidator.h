#pragma once
#include <string>
#include <vector>

// The Khronos glTF validator (npm package gltf-validator), installed into the
// build folder by the tests' set-up step and run with node.
struct GltfValidation_t {
    std::string skipped;    // why it could not run (no node or npm, and VELLUM_REQUIRE_TOOLS
                            // is not 1); empty when it ran
    std::string failure;    // why it failed to run when it had to
    // Per file: its errors, and the report of what was found.
    struct File_t {
        std::string path;
        int errors = -1;
        int warnings = -1;
        std::string messages;
    };
    std::vector<File_t> files;
};

GltfValidation_t ValidateGltf(const std::vector<std::string>& paths);

// Skips the test when node or npm is missing (fails it then under
// VELLUM_REQUIRE_TOOLS=1, as tools/run-tests.sh sets); fails it when the validator
// cannot run otherwise, and when any file has an error.
#define VELLUM_EXPECT_VALID_GLTF(paths)                                                    \
    do {                                                                                   \
        const GltfValidation_t validation_ = ValidateGltf(paths);                          \
        if (!validation_.skipped.empty())                                                  \
            GTEST_SKIP() << validation_.skipped;                                           \
        ASSERT_TRUE(validation_.failure.empty()) << validation_.failure;                   \
        ASSERT_EQ((paths).size(), validation_.files.size());                               \
        for (const auto& file_ : validation_.files)                                        \
            EXPECT_EQ(0, file_.errors) << file_.path << "\n" << file_.messages;            \
    } while (false)
