#pragma once
#include <cstdint>
#include <map>
#include <string_view>

// The strings of a DBC string block, looked up by offset in a file held in
// memory. Each byte of the block is searched for its terminating NUL at most
// once, however many cells point into the same long run of text, so a
// damaged table costs no more than its size.
class CStringBlock {
public:
    // data holds the whole file; the block starts at start. A string may run
    // past the block's stated size up to the end of the file, as the field
    // type "string" reads it.
    CStringBlock(std::string_view data, int64_t start);

    // The string at offset; false when it starts or ends beyond the file.
    bool Get(uint32_t offset, std::string_view& text);
    // Whether a string of the block starts at offset (offset 0 or just behind a NUL).
    bool IsStringStart(uint32_t offset, int64_t blockSize) const;

private:
    std::string_view data;
    int64_t start;
    // Runs of text already searched: first byte -> (end of the run, its NUL's position or -1).
    std::map<int64_t, std::pair<int64_t, int64_t>> runs;
};
