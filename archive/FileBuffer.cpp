#include "FileBuffer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
const size_t StreamBufferSize = 1 << 16;

// The get area over bytes held elsewhere. A seek past the end succeeds and
// the next read fails, as on a file.
class CByteStreamBuf : public std::streambuf {
public:
    CByteStreamBuf(unsigned char* begin, size_t count)
    {
        char* start = reinterpret_cast<char*>(begin);
        setg(start, start, start + count);
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        const off_type length = egptr() - eback();
        const off_type here = (gptr() - eback()) + beyond;
        const off_type base = way == std::ios_base::beg ? 0 : way == std::ios_base::cur ? here : length;
        const off_type target = base + offset;
        if (target < 0)
            return pos_type(off_type(-1));
        beyond = target > length ? target - length : 0;
        setg(eback(), eback() + (target - beyond), egptr());
        return pos_type(target);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    off_type beyond = 0;   // how far a seek went past the end
};

} // namespace

CFileBuffer::CFileBuffer() : stream(nullptr), streamBuffer(StreamBufferSize) {}

CFileBuffer::~CFileBuffer()
{
    Close();
}

int CFileBuffer::Open(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    size = static_cast<uint32_t>(info.st_size);
    Close();
    // A large buffer: the walks read a few bytes at a time.
    file.pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
    if (file.open(path, std::ios::in | std::ios::binary) == nullptr)
        return -1;
    stream.rdbuf(&file);
    name = path;
    return 0;
}

int CFileBuffer::OpenBytes(std::vector<unsigned char> content, const std::string& entryName)
{
    if (content.size() > UINT32_MAX)
        return -1;
    Close();
    bytes = std::move(content);
    size = static_cast<uint32_t>(bytes.size());
    memory = std::make_unique<CByteStreamBuf>(bytes.data(), bytes.size());
    stream.rdbuf(memory.get());
    name = entryName;
    return 0;
}

void CFileBuffer::Close()
{
    // Without a buffer the stream is bad: every later read and seek fails.
    stream.rdbuf(nullptr);
    if (file.is_open())
        file.close();
    memory.reset();
    std::vector<unsigned char>().swap(bytes);
}

size_t CFileBuffer::ReadAt(int64_t offset, char* out, size_t count) const
{
    if (offset < 0 || stream.rdbuf() == nullptr)
        return 0;
    if (memory) {
        if (static_cast<uint64_t>(offset) >= bytes.size())
            return 0;
        const size_t copied = std::min(count, bytes.size() - static_cast<size_t>(offset));
        std::memcpy(out, bytes.data() + offset, copied);
        return copied;
    }
    std::ifstream own(name, std::ios::in | std::ios::binary);
    if (!own.seekg(offset))
        return 0;
    own.read(out, static_cast<std::streamsize>(count));
    return static_cast<size_t>(own.gcount());
}

int CFileBuffer::SeekBeg(int offset)
{
    if (!stream.good() || offset < 0)
        return Fail();
    stream.seekg(offset, std::ios::beg);
    return stream.good() ? 0 : -1;
}

int CFileBuffer::SeekCur(int offset)
{
    if (!stream.good())
        return -1;
    // Moving before the start fails the reader, as a bad seek does.
    const std::streamoff here = stream.tellg();
    if (here < 0 || here + offset < 0)
        return Fail();
    stream.seekg(offset, std::ios::cur);
    return stream.good() ? 0 : -1;
}

bool CFileBuffer::IsGood() const
{
    return stream.rdbuf() != nullptr && stream.good();
}

int64_t CFileBuffer::Tell()
{
    if (!stream.good())
        return -1;
    return static_cast<int64_t>(stream.tellg());
}

int CFileBuffer::ReadBytes(void* bytes, size_t count)
{
    if (!stream.good())
        return -1;
    stream.read(static_cast<char*>(bytes), static_cast<std::streamsize>(count));
    return stream.good() ? 0 : -1;
}

int CFileBuffer::ReadCString(std::string& text)
{
    text.clear();
    if (!stream.good())
        return -1;
    std::streambuf* buffer = stream.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            stream.setstate(std::ios::eofbit | std::ios::failbit);
            return -1;
        }
        if (c == 0)
            return 0;
        text.push_back(static_cast<char>(c));
    }
}

int CFileBuffer::Fail()
{
    stream.setstate(std::ios::failbit);
    return -1;
}
