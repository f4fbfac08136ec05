#include "CliCommand.h"
#include "CliSupport.h"

#include "DSMP3Object.h"
#include "DSWaveObject.h"

#include <cctype>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum soundinfo PATH\n"
    "\n"
    "Decodes a local WAV or MP3 file (no audio device needed) and prints the\n"
    "format values the sound page shows, one LABEL:VALUE line each, then the\n"
    "duration in seconds:\n"
    "  WaveFormatTag:PCM (or Unknown)\n"
    "  Channels:, SamplesPerSec:, BitsPerSample:, BlockAlign:, AvgBytesPerSec:\n"
    "  Duration:SECONDS (three decimals)\n"
    "A name ending in .wav is read as WAV and one ending in .mp3 as MP3 (any\n"
    "letter case); any other name is tried as both.\n";

// The MP3 decoder under libsndfile reports damaged frames on stderr; the
// command's own message is the one line a failure prints.
class CQuietStderr {
public:
    CQuietStderr()
    {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~CQuietStderr()
    {
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    int saved = -1;
};

int Load(CDSoundObject& sound, const std::string& path)
{
    CQuietStderr quiet;
    return sound.LoadLocalFile(path);
}

std::string LowerSuffix(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string suffix = path.substr(dot);
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, {});
    if (parsed.Help())
        return Cli::Help(SoundInfoCommand);
    if (!parsed.Ok())
        return Cli::UsageError(SoundInfoCommand, parsed.Error());
    if (parsed.Positionals().size() != 1 || parsed.Positionals()[0].empty())
        return Cli::UsageError(SoundInfoCommand);
    const std::string& path = parsed.Positionals()[0];

    const std::string suffix = LowerSuffix(path);
    std::unique_ptr<CDSoundObject> sound;
    std::string reason;
    if (suffix != ".mp3") {
        sound.reset(new CDSWaveObject());
        if (Load(*sound, path) != 0) {
            reason = sound->LastError();
            sound.reset();
        }
    }
    if (!sound && suffix != ".wav") {
        sound.reset(new CDSMP3Object());
        if (Load(*sound, path) != 0) {
            if (suffix == ".mp3")
                reason = sound->LastError();
            else
                reason = "not a WAV or MP3 sound";
            sound.reset();
        }
    }
    if (!sound)
        return Cli::Fail("soundinfo: " + path + ": " + reason);

    std::printf("WaveFormatTag:%s\n", sound->GetFormatTag() == 1 ? "PCM" : "Unknown");
    std::printf("Channels:%d\n", sound->GetChannels());
    std::printf("SamplesPerSec:%d\n", sound->GetSamples());
    std::printf("BitsPerSample:%d\n", sound->GetBPS());
    std::printf("BlockAlign:%d\n", sound->GetBlockAlign());
    std::printf("AvgBytesPerSec:%d\n", sound->GetABPS());
    std::printf("Duration:%.3f\n", sound->Duration());
    std::fflush(stdout);
    return std::ferror(stdout) ? Cli::Fail("soundinfo: cannot write the output") : 0;
}

} // namespace

const CliCommand_t SoundInfoCommand = {"soundinfo", "show the format and duration of a WAV or MP3 file", Usage, Run};
