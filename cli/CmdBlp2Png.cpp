#include "CliCommand.h"
#include "CliSupport.h"

namespace {
int Run(const std::vector<std::string>& args)
{
    return Cli::Fail("blp2png: not available in this build yet");
}
} // namespace

const CliCommand_t Blp2PngCommand = {"blp2png", "(not available yet)", "usage: vellum blp2png ...\n", Run};
