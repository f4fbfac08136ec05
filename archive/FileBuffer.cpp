#include "FileBuffer.h"

#include <sys/stat.h>

namespace {
const size_t StreamBufferSize = 1 << 16;
}

CFileBuffer::CFileBuffer() : streamBuffer(StreamBufferSize) {}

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
    if (stream.is_open())
        stream.close();
    stream.clear();
    // A large buffer: the walks read a few bytes at a time.
    stream.rdbuf()->pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
    stream.open(path, std::ios::in | std::ios::binary);
    if (!stream.good())
        return -1;
    name = path;
    return 0;
}

void CFileBuffer::Close()
{
    if (stream.is_open())
        stream.close();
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
    return stream.is_open() && stream.good();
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
