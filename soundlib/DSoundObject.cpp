#include "DSoundObject.h"

#include "SoundDecoder.h"
#include "SoundPlayer.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sounds are read whole; a file beyond this is refused before allocation.
const uint64_t MaxFileBytes = uint64_t(512) << 20;

bool AppendUtf8(std::string& out, uint32_t code)
{
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        return false;
    }
    return true;
}

// The local 8-bit form of a wide path: the current locale's encoding when it
// can express the path, UTF-8 otherwise.
bool NarrowPath(const std::wstring& wide, std::string& narrow)
{
    const size_t length = std::wcstombs(nullptr, wide.c_str(), 0);
    if (length != static_cast<size_t>(-1)) {
        std::string buffer(length + 1, '\0');
        std::wcstombs(&buffer[0], wide.c_str(), buffer.size());
        buffer.resize(length);
        narrow = buffer;
        return true;
    }
    narrow.clear();
    for (wchar_t c : wide) {
        if (!AppendUtf8(narrow, static_cast<uint32_t>(c)))
            return false;
    }
    return true;
}

int ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the file";
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return -1;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > MaxFileBytes) {
        ::close(fd);
        error = "the file is too large";
        return -1;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size()) {
        error = "cannot read the file";
        return -1;
    }
    return 0;
}

} // namespace

CDSoundObject::CDSoundObject() : player(new CSoundPlayer()) {}

CDSoundObject::~CDSoundObject() = default;

int CDSoundObject::Fail(const std::string& reason)
{
    lastError = reason;
    return -1;
}

void CDSoundObject::Unload()
{
    player->Clear();
    format = WaveFormat_t();
    frameCount = 0;
    decodedRate = 0;
    decodedChannels = 0;
}

int CDSoundObject::Init(void*)
{
    lastError.clear();
    if (player->AcquireAudio() != 0)
        return Fail(std::string("no audio: ") + CSoundPlayer::AudioError());
    return 0;
}

int CDSoundObject::LoadFile(const std::wstring& path)
{
    Unload();
    // A path with a NUL inside would silently name another file.
    if (path.find(L'\0') != std::wstring::npos)
        return Fail("invalid path");
    std::string narrow;
    if (!NarrowPath(path, narrow))
        return Fail("the path cannot be expressed as a local file name");
    return LoadLocalFile(narrow);
}

int CDSoundObject::LoadLocalFile(const std::string& path)
{
    Unload();
    lastError.clear();
    if (path.empty() || path.find('\0') != std::string::npos)
        return Fail("invalid path");

    std::vector<unsigned char> bytes;
    std::string error;
    if (ReadWholeFile(path, bytes, error) != 0)
        return Fail(error);
    return LoadBytes(bytes);
}

int CDSoundObject::LoadBytes(const std::vector<unsigned char>& bytes)
{
    Unload();
    lastError.clear();
    if (bytes.empty())
        return Fail("the file is empty");
    if (bytes.size() > MaxFileBytes)
        return Fail("the file is too large");

    std::string error;
    WaveFormat_t header;
    if (ReadFormat(bytes, header, error) != 0)
        return Fail(error);

    CSoundDecoder::Result_t decoded;
    const CSoundDecoder::Container expected =
        Kind() == Container::Wave ? CSoundDecoder::Container::Wave : CSoundDecoder::Container::Mpeg;
    if (CSoundDecoder::Decode(bytes, expected, decoded, error) != 0)
        return Fail(error);

    format = header;
    if (format.channels <= 0)
        format.channels = decoded.channels;
    if (format.samplesPerSec <= 0)
        format.samplesPerSec = decoded.rate;
    frameCount = decoded.frames;
    decodedRate = decoded.rate;
    decodedChannels = decoded.channels;
    player->SetSound(std::move(decoded.samples), decoded.channels, decoded.rate);
    player->SetGain(static_cast<float>(VolumeGain(volume)));
    return 0;
}

bool CDSoundObject::IsReady()
{
    return frameCount > 0;
}

int CDSoundObject::Play()
{
    if (!IsReady())
        return Fail("no sound loaded");
    if (player->Play() != 0)
        return Fail(std::string("no audio device: ") + CSoundPlayer::AudioError());
    lastError.clear();
    return 0;
}

int CDSoundObject::Pause()
{
    if (!IsReady())
        return -1;
    player->Pause();
    return 0;
}

int CDSoundObject::Stop()
{
    if (!IsReady())
        return -1;
    player->Stop();
    return 0;
}

bool CDSoundObject::IsPlaying()
{
    return IsReady() && player->IsPlaying();
}

double CDSoundObject::Duration()
{
    if (!IsReady() || decodedRate <= 0)
        return 0.0;
    return static_cast<double>(frameCount) / decodedRate;
}

double CDSoundObject::VolumeGain(long volume)
{
    if (volume >= 0)
        return 1.0;
    if (volume <= -10000)
        return 0.0;
    return std::pow(10.0, static_cast<double>(volume) / 2000.0);
}

void CDSoundObject::SetVolume(long newVolume)
{
    volume = newVolume > 0 ? 0 : (newVolume < -10000 ? -10000 : newVolume);
    player->SetGain(static_cast<float>(VolumeGain(volume)));
}

int CDSoundObject::SetPlayPos(unsigned int ms)
{
    if (!IsReady())
        return -1;
    player->SetPosition(static_cast<uint64_t>(ms) * static_cast<uint64_t>(decodedRate) / 1000u);
    return 0;
}

unsigned int CDSoundObject::GetPlayPos()
{
    if (!IsReady())
        return 0;
    const uint64_t ms = player->Position() * 1000u / static_cast<uint64_t>(decodedRate);
    return ms > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(ms);
}

int CDSoundObject::GetFormatTag() { return format.formatTag; }
int CDSoundObject::GetChannels() { return format.channels; }
int CDSoundObject::GetSamples() { return format.samplesPerSec; }
int CDSoundObject::GetBPS() { return format.bitsPerSample; }
int CDSoundObject::GetBlockAlign() { return format.blockAlign; }
int CDSoundObject::GetABPS() { return format.avgBytesPerSec; }
