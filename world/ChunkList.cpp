#include "ChunkList.h"

#include "FormatError.h"

#include <cctype>

namespace World {

namespace {

std::string Tag(const CByteView& view, size_t offset)
{
    view.Need(offset, 4, "chunk tag");
    std::string tag(4, ' ');
    for (int k = 0; k < 4; ++k) {
        const unsigned char c = view.Data()[offset + 3 - k];
        tag[k] = std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return tag;
}

} // namespace

CChunkList::Chunk_t CChunkList::At(const CByteView& view, size_t offset)
{
    view.Need(offset, 8, "chunk header");
    Chunk_t chunk;
    chunk.tag = Tag(view, offset);
    const uint32_t size = view.U32(offset + 4);
    if (size > view.Size() - offset - 8)
        view.Fail(offset, "chunk " + chunk.tag + " of " + std::to_string(size) + " bytes runs past the end (" +
                              std::to_string(view.Size() - offset - 8) + " bytes left)");
    chunk.data = view.Part(offset + 8, size, chunk.tag);
    return chunk;
}

CChunkList::CChunkList(const CByteView& container) : container(container.Where())
{
    size_t offset = 0;
    while (offset < container.Size()) {
        if (container.Size() - offset < 8)
            container.Fail(offset, std::to_string(container.Size() - offset) + " stray bytes after the last chunk");
        chunks.push_back(At(container, offset));
        offset += 8 + chunks.back().data.Size();
    }
}

const CChunkList::Chunk_t* CChunkList::Find(const char* tag) const
{
    for (const Chunk_t& chunk : chunks)
        if (chunk.tag == tag)
            return &chunk;
    return nullptr;
}

const CChunkList::Chunk_t& CChunkList::Require(const char* tag) const
{
    if (const Chunk_t* chunk = Find(tag))
        return *chunk;
    throw CFormatError(container + ": no " + tag + " chunk");
}

std::vector<const CChunkList::Chunk_t*> CChunkList::All(const char* tag) const
{
    std::vector<const Chunk_t*> found;
    for (const Chunk_t& chunk : chunks)
        if (chunk.tag == tag)
            found.push_back(&chunk);
    return found;
}

void CChunkList::RequireVersion(const CChunkList& list, uint32_t expected, const char* format)
{
    if (list.chunks.empty() || list.chunks.front().tag != "MVER")
        throw CFormatError(list.container + ": not a " + format + " (no MVER chunk first)");
    const uint32_t version = list.chunks.front().data.U32(0);
    if (version != expected)
        throw CFormatError(list.container + ": " + format + " version " + std::to_string(version) +
                           " is not supported (only " + std::to_string(expected) + ")");
}

} // namespace World
