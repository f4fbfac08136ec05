#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs a shell command and gathers its standard output and exit code, for
// end-to-end tests of the command-line companion.
struct CommandResult_t {
    int exitCode = -1;
    std::string out;
};

inline CommandResult_t RunCommand(const std::string& command)
{
    CommandResult_t result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single-quotes an argument for the shell.
inline std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

inline std::string VellumCommand()
{
    return ShellQuote(std::string(VELLUM_BINARY_DIR) + "/bin/vellum");
}
