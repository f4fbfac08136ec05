#include "SoundDecoder.h"

#include "SndfileLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libsndfile reads from the bytes in memory, so decoding never goes back to
// the file, which the caller may delete right after loading.
struct MemoryFile_t {
    const std::vector<unsigned char>* bytes;
    sf_count_t position;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile_t*>(user)->bytes->size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile_t* file = static_cast<MemoryFile_t*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Both terms lie within a file held in memory, so the sum cannot overflow
    // unless offset is absurd; refuse those before adding.
    if (offset > size || offset < -size)
        return -1;
    const sf_count_t target = base + offset;
    if (target < 0 || target > size)
        return -1;
    file->position = target;
    return target;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    MemoryFile_t* file = static_cast<MemoryFile_t*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    if (count <= 0 || file->position >= size)
        return 0;
    const sf_count_t taken = std::min(count, size - file->position);
    std::memcpy(buffer, file->bytes->data() + file->position, static_cast<size_t>(taken));
    file->position += taken;
    return taken;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;   // opened for reading only
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile_t*>(user)->position;
}

CSoundDecoder::Container ContainerOf(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return CSoundDecoder::Container::Wave;
    case SF_FORMAT_MPEG:
        return CSoundDecoder::Container::Mpeg;
    default:
        return CSoundDecoder::Container::Other;
    }
}

// Full scale is +-1.0; beyond is clipped, and NaN (damaged data) is silence.
int16_t FloatToSample(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

// Closes the handle on every path out of Decode.
class CSndFileCloser {
public:
    explicit CSndFileCloser(SNDFILE* file) : file(file) {}
    ~CSndFileCloser() { SndfileLibrary::Get()->Close(file); }
    CSndFileCloser(const CSndFileCloser&) = delete;
    CSndFileCloser& operator=(const CSndFileCloser&) = delete;

private:
    SNDFILE* file;
};

} // namespace

int CSoundDecoder::Decode(const std::vector<unsigned char>& file, Container expected, Result_t& result,
                          std::string& error)
{
    result = Result_t();
    if (file.empty()) {
        error = "the file is empty";
        return -1;
    }
    const SndfileLibrary::Api_t* sndfile = SndfileLibrary::Get();
    if (sndfile == nullptr) {
        error = "the sound library libsndfile cannot be loaded";
        return -1;
    }
    SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    MemoryFile_t memory = {&file, 0};
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* handle = sndfile->OpenVirtual(&io, SFM_READ, &info, &memory);
    if (handle == nullptr) {
        error = std::string("cannot decode: ") + sndfile->StrError(nullptr);
        return -1;
    }
    CSndFileCloser closer(handle);

    const Container found = ContainerOf(info.format);
    if (found != expected) {
        error = expected == Container::Wave ? "not a WAV sound" : "not an MP3 sound";
        return -1;
    }
    if (info.channels <= 0 || info.channels > MaxChannels) {
        error = "unsupported channel count";
        return -1;
    }
    if (info.samplerate <= 0) {
        error = "invalid sample rate";
        return -1;
    }
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    // Float data is read as float and scaled here: libsndfile's own float to
    // integer path either truncates to a few levels around zero or, when
    // asked to scale, normalises to the file's peak, which changes loudness.
    const bool floating = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;

    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<int16_t> samples;
    // The header's frame count is only a hint: trusted for the reservation
    // when it stays within the bound, never for the loop.
    if (info.frames > 0 && static_cast<uint64_t>(info.frames) <= MaxSamples / channels)
        samples.reserve(static_cast<size_t>(info.frames) * channels);
    const sf_count_t chunkFrames = 4096;
    std::vector<int16_t> chunk(static_cast<size_t>(chunkFrames) * channels);
    std::vector<float> floats(floating ? chunk.size() : 0);
    for (;;) {
        sf_count_t got = 0;
        if (floating) {
            got = sndfile->ReadFloat(handle, floats.data(), chunkFrames);
            for (size_t i = 0; got > 0 && i < static_cast<size_t>(got) * channels; ++i)
                chunk[i] = FloatToSample(floats[i]);
        } else {
            got = sndfile->ReadShort(handle, chunk.data(), chunkFrames);
        }
        if (got <= 0)
            break;
        const size_t count = static_cast<size_t>(got) * channels;
        if (count > MaxSamples - samples.size()) {
            error = "the sound is too long to hold in memory";
            return -1;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (sndfile->Error(handle) != SF_ERR_NO_ERROR) {
        error = std::string("cannot decode: ") + sndfile->StrError(handle);
        return -1;
    }
    if (samples.empty()) {
        error = "the sound holds no samples";
        return -1;
    }

    result.frames = samples.size() / channels;
    result.samples = std::move(samples);
    result.channels = info.channels;
    result.rate = info.samplerate;
    result.container = found;
    result.subtype = subtype;
    return 0;
}
