#pragma once
#include "ByteView.h"

#include <string>
#include <vector>

namespace World {

// The chunks of a world file, or of a chunk holding chunks: a four-letter
// tag (stored last letter first), a 32-bit size, the data. Each chunk's data
// is a window of its own named after its tag; a chunk whose size runs past
// its container is an error naming it.
class CChunkList {
public:
    struct Chunk_t {
        std::string tag;   // as read: "MVER", not "REVM"
        CByteView data;
    };

    explicit CChunkList(const CByteView& container);

    const std::vector<Chunk_t>& Chunks() const { return chunks; }
    // The first chunk with the tag, or nullptr.
    const Chunk_t* Find(const char* tag) const;
    // The first chunk with the tag; throws naming the container when absent.
    const Chunk_t& Require(const char* tag) const;
    // Every chunk with the tag, in file order.
    std::vector<const Chunk_t*> All(const char* tag) const;

    // Reads the version chunk (MVER) that opens every world file and throws
    // unless it holds the expected version.
    static void RequireVersion(const CChunkList& list, uint32_t expected, const char* format);

    // The chunk header at offset inside view: its tag, and its data checked to
    // lie inside view.
    static Chunk_t At(const CByteView& view, size_t offset);

private:
    std::vector<Chunk_t> chunks;
    std::string container;
};

} // namespace World
