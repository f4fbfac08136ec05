#include "MemoryReader.h"

#include <cstring>
#include <utility>

CMemoryReader::CMemoryReader(std::vector<unsigned char> bytes) : data(std::move(bytes)) {}

CMemoryReader::~CMemoryReader() = default;

// Like the archive library, a position past the end stops at the end.
int CMemoryReader::Seek(uint32_t offset)
{
    position = offset < data.size() ? offset : static_cast<uint32_t>(data.size());
    return 0;
}

int CMemoryReader::GetSize(uint32_t& size)
{
    if (data.size() > UINT32_MAX)
        return -12;
    size = static_cast<uint32_t>(data.size());
    return 0;
}

int CMemoryReader::Read(void* buffer, uint32_t length)
{
    const size_t available = data.size() - position;
    const size_t count = length < available ? length : available;
    if (count)
        std::memcpy(buffer, data.data() + position, count);
    position += static_cast<uint32_t>(count);
    return count == length ? 0 : -13;
}
