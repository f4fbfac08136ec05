#include "CliCommand.h"
#include "CliSupport.h"

namespace {
int Run(const std::vector<std::string>& args)
{
    return Cli::Fail("m2x: not available in this build yet");
}
} // namespace

const CliCommand_t M2XCommand = {"m2x", "(not available yet)", "usage: vellum m2x ...\n", Run};
