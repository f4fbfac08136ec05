#include "DSWaveObject.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

const uint16_t WaveFormatExtensible = 0xFFFE;

// Little-endian for RIFF and RF64, big-endian for RIFX.
class CChunkReader {
public:
    CChunkReader(const std::vector<unsigned char>& bytes, bool bigEndian) : bytes(bytes), bigEndian(bigEndian) {}

    // Callers check that offset + 2 (or 4) lies within the bytes.
    uint16_t U16(size_t offset) const
    {
        const unsigned a = bytes[offset], b = bytes[offset + 1];
        return static_cast<uint16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    uint32_t U32(size_t offset) const
    {
        const uint32_t lo = U16(offset), hi = U16(offset + 2);
        return bigEndian ? (lo << 16) | hi : (hi << 16) | lo;
    }
    bool Is(size_t offset, const char* id) const { return std::memcmp(&bytes[offset], id, 4) == 0; }

private:
    const std::vector<unsigned char>& bytes;
    bool bigEndian;
};

int ClampToInt(uint32_t value)
{
    return value > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

} // namespace

CDSWaveObject::CDSWaveObject() = default;

CDSWaveObject::~CDSWaveObject() = default;

int CDSWaveObject::ReadFormat(const std::vector<unsigned char>& file, WaveFormat_t& format, std::string& error)
{
    const size_t size = file.size();
    if (size < 12 || std::memcmp(&file[8], "WAVE", 4) != 0) {
        error = "not a WAV sound";
        return -1;
    }
    const bool rf64 = std::memcmp(&file[0], "RF64", 4) == 0;
    const bool rifx = std::memcmp(&file[0], "RIFX", 4) == 0;
    if (!rf64 && !rifx && std::memcmp(&file[0], "RIFF", 4) != 0) {
        error = "not a WAV sound";
        return -1;
    }
    const CChunkReader reader(file, rifx);

    bool haveFormat = false;
    bool haveData = false;
    size_t position = 12;
    while (size - position >= 8) {
        const size_t body = position + 8;
        const uint64_t length = reader.U32(position + 4);
        const uint64_t available = size - body;
        if (reader.Is(position, "fmt ")) {
            if (length < 14 || length > available) {
                error = length < 14 ? "the format chunk is too short" : "the file is truncated";
                return -1;
            }
            format.formatTag = reader.U16(body);
            format.channels = reader.U16(body + 2);
            format.samplesPerSec = ClampToInt(reader.U32(body + 4));
            format.avgBytesPerSec = ClampToInt(reader.U32(body + 8));
            format.blockAlign = reader.U16(body + 12);
            format.bitsPerSample = length >= 16 ? reader.U16(body + 14) : 0;
            // The extensible header names the real format in the first two
            // bytes of its sub-format GUID.
            if (format.formatTag == WaveFormatExtensible && length >= 40 && reader.U16(body + 16) >= 22)
                format.formatTag = reader.U16(body + 24);
            haveFormat = true;
        } else if (reader.Is(position, "data")) {
            haveData = true;
            // RF64 keeps the real size elsewhere, and streaming writers leave
            // 0 or all ones; only a real size that runs past the end means
            // the file was cut short.
            const bool placeholder = rf64 || length == 0 || length == 0xFFFFFFFFu;
            if (!placeholder && length > available) {
                error = "the file is truncated";
                return -1;
            }
        }
        const uint64_t next = body + length + (length & 1);
        if (next > size)
            break;
        position = static_cast<size_t>(next);
    }
    if (!haveFormat) {
        error = "the WAV sound has no format chunk";
        return -1;
    }
    if (!haveData) {
        error = "the WAV sound has no data";
        return -1;
    }
    return 0;
}
