#include "CliCommand.h"
#include "CliSupport.h"

namespace {
int Run(const std::vector<std::string>& args)
{
    return Cli::Fail("table: not available in this build yet");
}
} // namespace

const CliCommand_t TableCommand = {"table", "(not available yet)", "usage: vellum table ...\n", Run};
