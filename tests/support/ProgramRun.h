#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Runs a program the way the tests and benchmarks need it: arguments handed
// over as they are (no shell; a program named without a folder is looked up
// in PATH), in a folder of the caller's choosing, with extra environment
// variables, optional standard input; gathers the exit code or signal,
// standard output and error, the most memory it held and the processor
// time it took.
struct ProgramResult_t {
    int exitCode = -1;     // -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, if one did
    std::string out;
    std::string err;
    long peakRssKiB = 0;
    double cpuSeconds = 0;  // user plus system time
};

struct ProgramOptions_t {
    std::string workDir;                                       // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;      // set in the child
    std::vector<std::string> unsetEnv;                         // removed in the child
    std::string input;                                         // written to its standard input
    bool discardOutput = false;                                // for outputs too big to keep
    std::string outputFile;                                    // standard output goes here instead
                                                               // (e.g. /dev/null, for timings)
};

inline ProgramResult_t RunProgram(const std::vector<std::string>& args, const ProgramOptions_t& options = {})
{
    ProgramResult_t result;
    if (args.empty())
        return result;
    int outPipe[2], errPipe[2], inPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            ::close(fd);
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(inPipe[0], 0) < 0 || ::dup2(outPipe[1], 1) < 0 || ::dup2(errPipe[1], 2) < 0)
            ::_exit(126);
        if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0)
            ::_exit(126);
        if (!options.outputFile.empty()) {
            const int out = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || ::dup2(out, 1) < 0)
                ::_exit(126);
            ::close(out);
        }
        for (const std::string& name : options.unsetEnv)
            ::unsetenv(name.c_str());
        for (const auto& [name, value] : options.env)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ::close(inPipe[0]);
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ::close(inPipe[1]);
        return result;
    }

    // Feed the input and drain both outputs together, so a child that
    // writes a lot to either never blocks on a full pipe.
    size_t written = 0;
    int inFd = inPipe[1];
    if (options.input.empty()) {
        ::close(inFd);
        inFd = -1;
    } else {
        // A child that exits without reading must not end the caller.
        ::signal(SIGPIPE, SIG_IGN);
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    int outFd = outPipe[0], errFd = errPipe[0];
    char buffer[65536];
    while (outFd >= 0 || errFd >= 0 || inFd >= 0) {
        pollfd fds[3];
        int count = 0;
        if (outFd >= 0)
            fds[count++] = {outFd, POLLIN, 0};
        if (errFd >= 0)
            fds[count++] = {errFd, POLLIN, 0};
        if (inFd >= 0)
            fds[count++] = {inFd, POLLOUT, 0};
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == inFd) {
                const ssize_t n = ::write(inFd, options.input.data() + written, options.input.size() - written);
                if (n > 0)
                    written += size_t(n);
                if (n < 0 || written == options.input.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
                continue;
            }
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                if (fds[i].fd == errFd)
                    result.err.append(buffer, size_t(n));
                else if (!options.discardOutput)
                    result.out.append(buffer, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ::close(fds[i].fd);
            (fds[i].fd == outFd ? outFd : errFd) = -1;
        }
    }

    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return result;
    result.peakRssKiB = usage.ru_maxrss;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

#ifdef VELLUM_BINARY_DIR
// The command-line companion of this build (the tests know where it is).
inline std::string VellumPath()
{
    return std::string(VELLUM_BINARY_DIR) + "/bin/vellum";
}

// Runs `vellum ARGS...` of this build.
inline ProgramResult_t RunVellum(const std::vector<std::string>& args, const ProgramOptions_t& options = {})
{
    std::vector<std::string> argv{VellumPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, options);
}
#endif
