#include "CliCommand.h"
#include "CliSupport.h"

namespace {
int Run(const std::vector<std::string>& args)
{
    return Cli::Fail("dump: not available in this build yet");
}
} // namespace

const CliCommand_t DumpCommand = {"dump", "(not available yet)", "usage: vellum dump ...\n", Run};
