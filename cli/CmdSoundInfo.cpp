#include "CliCommand.h"
#include "CliSupport.h"

namespace {
int Run(const std::vector<std::string>& args)
{
    return Cli::Fail("soundinfo: not available in this build yet");
}
} // namespace

const CliCommand_t SoundInfoCommand = {"soundinfo", "(not available yet)", "usage: vellum soundinfo ...\n", Run};
