#pragma once
#include <string>
#include <vector>

// One subcommand of the command-line companion. run gets the arguments after
// the command name and returns the exit code: 0 success, 1 failure (one line
// on stderr), 2 usage error (usage text on stderr).
struct CliCommand_t {
    const char* name;
    const char* summary;
    const char* usage;       // full help text, printed by --help and on usage errors
    int (*run)(const std::vector<std::string>& args);
};

// Every command, defined in its own Cmd*.cpp file.
extern const CliCommand_t ListCommand;
extern const CliCommand_t WhichCommand;
extern const CliCommand_t TreeCommand;
extern const CliCommand_t DumpCommand;
extern const CliCommand_t ExtractCommand;
extern const CliCommand_t TableCommand;
extern const CliCommand_t Blp2PngCommand;
extern const CliCommand_t SoundInfoCommand;
extern const CliCommand_t M2XCommand;
extern const CliCommand_t ExportCommand;
extern const CliCommand_t RenderCommand;
extern const CliCommand_t MapCommand;
extern const CliCommand_t DisplaysCommand;
extern const CliCommand_t MountCommand;
extern const CliCommand_t ThumbnailCommand;
