#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The format's table of 0x500 values behind its name hashes and its
// encryption, with the name hash and the decryption built on it. Shared by
// the archive checks, the entry listing and the raw archive writer of the
// test fixtures.
namespace MpqCrypt {

// 0x000-0x3FF hash names (0x100 per hash kind), 0x400-0x4FF drive the en-
// and decryption of tables and sectors.
const uint32_t* Table();

// Kinds of name hash: the hash table slot, the two name checks, the file key.
enum HashKind : uint32_t { HashSlot = 0, HashNameA = 1, HashNameB = 2, HashFileKey = 3 };

// The name hash of the given kind. Names compare without regard to case and
// with "/" as "\", as the archive library hashes them.
uint32_t HashName(const char* name, size_t length, uint32_t kind);
inline uint32_t HashName(const std::string& name, uint32_t kind)
{
    return HashName(name.data(), name.size(), kind);
}

// Decrypts words in place with key (the format's block decryption).
void Decrypt(uint32_t* words, size_t count, uint32_t key);

} // namespace MpqCrypt
