#include "DSMP3Object.h"

#include <cstdint>
#include <cstring>

namespace {

const int WaveFormatMpeg = 0x50;
const int WaveFormatMpegLayer3 = 0x55;

// One MPEG audio frame header.
struct Frame_t {
    int version = 0;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 0;     // 1, 2 or 3
    int bitrate = 0;   // kbit/s
    int rate = 0;
    int channels = 0;
    bool crc = false;
    size_t length = 0; // bytes, header included
    int samples = 0;   // per channel
};

const int BitratesV1[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};
const int BitratesV2[3][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
const int RatesV1[3] = {44100, 48000, 32000};

// p must have 4 readable bytes. Free-format streams (bit rate index 0) are
// not recognised: their frame length is not in the header.
bool ParseFrame(const unsigned char* p, Frame_t& frame)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        (p[3] & 3) == 2)
        return false;
    frame.version = version;
    frame.layer = 4 - layerBits;
    frame.crc = (p[1] & 1) == 0;
    frame.bitrate = (version == 3 ? BitratesV1 : BitratesV2)[frame.layer - 1][bitrateIndex];
    frame.rate = RatesV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    frame.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const size_t padding = (p[2] >> 1) & 1;
    const size_t scaled = static_cast<size_t>(frame.bitrate) * 1000;
    if (frame.layer == 1) {
        frame.length = (12 * scaled / static_cast<size_t>(frame.rate) + padding) * 4;
        frame.samples = 384;
    } else if (frame.layer == 2 || version == 3) {
        frame.length = 144 * scaled / static_cast<size_t>(frame.rate) + padding;
        frame.samples = 1152;
    } else {
        frame.length = 72 * scaled / static_cast<size_t>(frame.rate) + padding;
        frame.samples = 576;
    }
    return frame.length >= 4;
}

bool SameStream(const Frame_t& a, const Frame_t& b)
{
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Average bytes a second from a Xing header in the first frame, 0 when it
// has none or it gives no frame and byte counts. "Info" marks a CBR stream,
// whose header bit rate is exact already.
uint32_t XingAverage(const std::vector<unsigned char>& file, size_t start, const Frame_t& frame)
{
    if (frame.layer != 3)
        return 0;
    const size_t sideInfo = frame.version == 3 ? (frame.channels == 1 ? 17 : 32) : (frame.channels == 1 ? 9 : 17);
    // Encoders differ on whether the CRC word comes before the tag.
    for (size_t crc : {size_t(0), size_t(2)}) {
        const size_t at = start + 4 + sideInfo + crc;
        if (at + 16 > start + frame.length || at + 16 > file.size())
            continue;
        if (std::memcmp(&file[at], "Xing", 4) != 0)
            continue;
        const uint32_t flags = BigEndian32(&file[at + 4]);
        if ((flags & 3) != 3)
            return 0;
        const uint64_t frames = BigEndian32(&file[at + 8]);
        const uint64_t bytes = BigEndian32(&file[at + 12]);
        if (frames == 0 || bytes == 0)
            return 0;
        const uint64_t samples = frames * static_cast<uint64_t>(frame.samples);
        const uint64_t average = (bytes * static_cast<uint64_t>(frame.rate) + samples / 2) / samples;
        return average > 0x7FFFFFFF ? 0 : static_cast<uint32_t>(average);
    }
    return 0;
}

} // namespace

CDSMP3Object::CDSMP3Object() = default;

CDSMP3Object::~CDSMP3Object() = default;

int CDSMP3Object::ReadFormat(const std::vector<unsigned char>& file, WaveFormat_t& format, std::string& error)
{
    const size_t size = file.size();
    size_t start = 0;
    // ID3v2 tags in front: a 10-byte header with a sync-safe size.
    while (size - start >= 10 && std::memcmp(&file[start], "ID3", 3) == 0) {
        const unsigned char* h = &file[start];
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) {
            error = "damaged ID3 tag";
            return -1;
        }
        const size_t body = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | h[9];
        const size_t tag = 10 + body + ((h[5] & 0x10) ? 10 : 0);
        if (tag > size - start) {
            error = "the file is truncated";
            return -1;
        }
        start += tag;
    }
    size_t end = size;
    if (end - start >= 128 && std::memcmp(&file[end - 128], "TAG", 3) == 0)
        end -= 128;

    // The first frame is one whose successor is a frame of the same stream,
    // or which ends the stream exactly; that rules out stray sync bytes.
    Frame_t first;
    size_t firstAt = end;
    for (size_t at = start; at < end && end - at >= 4; ++at) {
        Frame_t frame;
        if (!ParseFrame(&file[at], frame) || frame.length > end - at)
            continue;
        const size_t next = at + frame.length;
        Frame_t following;
        if (next == end || (end - next >= 4 && ParseFrame(&file[next], following) && SameStream(frame, following))) {
            first = frame;
            firstAt = at;
            break;
        }
    }
    if (firstAt == end) {
        error = "not an MP3 sound";
        return -1;
    }

    // A frame that runs past the end means the file was cut short. Walking
    // stops quietly at anything that is not a frame of this stream (other
    // tags, trailing junk).
    size_t at = firstAt;
    while (end - at >= 4) {
        Frame_t frame;
        if (!ParseFrame(&file[at], frame) || !SameStream(first, frame))
            break;
        if (frame.length > end - at) {
            error = "the file is truncated";
            return -1;
        }
        at += frame.length;
    }

    format.formatTag = first.layer == 3 ? WaveFormatMpegLayer3 : WaveFormatMpeg;
    format.channels = first.channels;
    format.samplesPerSec = first.rate;
    format.bitsPerSample = 0;
    format.blockAlign = 1;
    const uint32_t average = XingAverage(file, firstAt, first);
    format.avgBytesPerSec = average != 0 ? static_cast<int>(average) : first.bitrate * 1000 / 8;
    return 0;
}
