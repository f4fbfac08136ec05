#pragma once
// Runs a command line with the tests' program runner and prints, for a
// benchmark's run.sh, "SECONDS PEAK_KIB CPU_SECONDS"; what failed goes to
// stderr with the benchmark's name.
#include "ProgramRun.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

inline int MeasureCommand(const char* bench, char** command)
{
    std::vector<std::string> args;
    for (; *command != nullptr; ++command)
        args.emplace_back(*command);
    ProgramOptions_t options;
    options.outputFile = "/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult_t result = RunProgram(args, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.exitCode != 0) {
        std::fprintf(stderr, "%s: %s failed: %s", bench, args[0].c_str(), result.err.c_str());
        return 1;
    }
    std::printf("%.6f %ld %.6f\n", seconds, result.peakRssKiB, result.cpuSeconds);
    return 0;
}
