// vellum: the command-line companion of wxVellum, on the same core code.
#include "CliCommand.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const DataFolderHelp =
    "\n"
    "Data folders: where a command takes ARCHIVE, a game client's data folder\n"
    "may stand instead (--locale L picks its locale folder, else the first).\n"
    "Its archives (*.MPQ, any case) load lowest priority first, a later one's\n"
    "entries replacing an earlier one's:\n"
    "  1. the folder's archives that are no patches, by name;\n"
    "  2. the locale folder's, first those the client knows, in its order:\n"
    "       base, backup, locale, speech, expansion-locale, expansion-speech,\n"
    "       lichking-locale, lichking-speech (each -L.MPQ),\n"
    "     then any other, by name;\n"
    "  3. the folder's patches (patch*.MPQ), by name;\n"
    "  4. the locale folder's patches, by name.\n"
    "By name: piece by piece, numbers by value, letters without regard to\n"
    "case, so common < common-2 < expansion and patch < patch-2 < patch-10.\n";

const CliCommand_t* const Commands[] = {
    &ListCommand, &WhichCommand, &TreeCommand, &DumpCommand, &ExtractCommand, &TableCommand,
    &Blp2PngCommand, &SoundInfoCommand, &M2XCommand, &ExportCommand, &RenderCommand, &MapCommand, &DisplaysCommand,
    &MountCommand, &ThumbnailCommand,
};

int Usage(std::ostream& out, int code)
{
    out << "usage: vellum COMMAND [ARGS...]\n\ncommands:\n";
    for (const CliCommand_t* command : Commands)
        out << "  " << command->name << std::string(12 - std::strlen(command->name), ' ') << command->summary << '\n';
    out << "\n'vellum COMMAND --help' describes a command.\n" << DataFolderHelp;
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
