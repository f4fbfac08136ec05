#pragma once
#include <gtest/gtest.h>

#include <filesystem>

// The real sample files are others' data and live outside the repository;
// tests that read them are skipped where they are not present.
inline bool HaveRealData()
{
    return std::filesystem::is_directory(VELLUM_REALDATA_DIR);
}

#define VELLUM_REQUIRE_REALDATA()                                                            \
    do {                                                                                     \
        if (!HaveRealData())                                                                 \
            GTEST_SKIP() << "the real sample files are not present at " VELLUM_REALDATA_DIR; \
    } while (false)
