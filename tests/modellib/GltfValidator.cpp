/*
 * Looks for node and npm on the PATH and for the installed validator module, runs the script over
 * all given files in one process, and turns its text output into one record per file. Missing
 * programs give a skip reason, or a failure when VELLUM_REQUIRE_TOOLS is exactly 1; a missing
 * module or a non-zero exit code gives a failure. These cases return early without records, so
 * callers look at the two reasons first.
 */
#include "GltfValidator.h"

#include "ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// A program on the PATH, or "" when there is none.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH means the current folder, so "/usr/bin::/bin" tries ./node
        // second.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

} // namespace

GltfValidation_t ValidateGltf(const std::vector<std::string>& paths)
{
    GltfValidation_t result;
    const std::string node = FindProgram("node");
    if (node.empty() || FindProgram("npm").empty()) {
        const char* required = std::getenv("VELLUM_REQUIRE_TOOLS");
        std::string& outcome = required && std::string(required) == "1" ? result.failure : result.skipped;
        outcome = "node or npm is not installed: the glTF validator cannot run";
        return result;
    }
    const std::string module = std::string(GLTF_VALIDATOR_DIR) + "/node_modules/gltf-validator";
    if (!std::filesystem::exists(module + "/package.json")) {
        result.failure = "the glTF validator is not installed in " GLTF_VALIDATOR_DIR
                         " (its install step runs as the test modellib_gltf_validator_install)";
        return result;
    }
    std::vector<std::string> args = {node, GLTF_VALIDATE_SCRIPT, module};
    args.insert(args.end(), paths.begin(), paths.end());
    const ProgramResult_t run = RunProgram(args);
    if (run.exitCode != 0) {
        result.failure = "the validator failed: " + run.err;
        return result;
    }
    // One line per file: "FILE<TAB>ERRORS<TAB>WARNINGS", then its messages
    // indented by two spaces.
    std::stringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  ", 0) == 0 && !result.files.empty()) {
            result.files.back().messages += line + "\n";
            continue;
        }
        std::stringstream fields(line);
        GltfValidation_t::File_t file;
        std::string errors, warnings;
        // A line with fewer than three fields is dropped; VELLUM_EXPECT_VALID_GLTF notices the gap
        // when it compares the number of records with the number of paths.
        if (std::getline(fields, file.path, '\t') && std::getline(fields, errors, '\t') &&
            std::getline(fields, warnings, '\t')) {
            file.errors = std::stoi(errors);
            file.warnings = std::stoi(warnings);
            result.files.push_back(file);
        }
    }
    return result;
}
