// vellum: the command-line companion of wxVellum, on the same core code.
#include "CliCommand.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const CliCommand_t* const Commands[] = {
    &ListCommand, &WhichCommand, &TreeCommand, &DumpCommand, &ExtractCommand, &TableCommand,
    &Blp2PngCommand, &SoundInfoCommand, &M2XCommand, &RenderCommand, &MountCommand, &ThumbnailCommand,
};

int Usage(std::ostream& out, int code)
{
    out << "usage: vellum COMMAND [ARGS...]\n\ncommands:\n";
    for (const CliCommand_t* command : Commands)
        out << "  " << command->name << std::string(12 - std::strlen(command->name), ' ') << command->summary << '\n';
    out << "\n'vellum COMMAND --help' describes a command.\n";
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(std::cerr, 2);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return Usage(std::cout, 0);
    for (const CliCommand_t* command : Commands) {
        if (name == command->name)
            return command->run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "vellum: unknown command " << name << '\n';
    return Usage(std::cerr, 2);
}
