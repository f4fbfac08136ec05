#pragma once
#include "ProgramRun.h"
#include "TempDir.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// What the hostile-archive tests share: a test folder laid out as work/
// (the working directory of the command), tmp/ (its TMPDIR), out/ (where it
// is told to write) and the archive beside them, and the check that nothing
// appeared anywhere else. The command's output goes to stdout.txt there
// (some are a million lines long).
class CHostileRun {
public:
    CHostileRun()
    {
        std::filesystem::create_directories(root / "work");
        std::filesystem::create_directories(root / "tmp");
        std::filesystem::create_directories(root / "out");
    }

    std::string Path(const std::string& name) const { return root / name; }
    std::string Out() const { return root / "out"; }

    // Runs "vellum ARGS..." from work/ with TMPDIR at tmp/.
    ProgramResult_t Vellum(const std::vector<std::string>& args)
    {
        ProgramOptions_t options;
        options.workDir = root / "work";
        options.env = {{"TMPDIR", root / "tmp"}};
        options.outputFile = root / "stdout.txt";
        last = RunVellum(args, options);
        return last;
    }
    std::string Stdout() const { return ReadFileBytes(root / "stdout.txt"); }
    std::string Stderr() const { return last.err; }

    // Every regular file and folder below the test folder, relative to it,
    // other than the ones the test itself made.
    std::set<std::string> Written(const std::set<std::string>& own) const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path())) {
            const std::string relative = std::filesystem::relative(entry.path(), root.Path()).string();
            if (!own.count(relative) && relative != "work" && relative != "tmp" && relative != "out" &&
                relative != "stdout.txt")
                found.insert(relative);
        }
        return found;
    }

private:
    CTempDir root;
    ProgramResult_t last;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
