#pragma once
#include <cstdint>
#include <string>

class CDumpSink;

// Turns the bytes of a file, chunk by chunk, into hex dump lines and appends
// them to the dump page: 16 bytes a line, offset, hex values, characters.
class CMPQDataObject {
public:
    CMPQDataObject() = default;
    virtual ~CMPQDataObject();

    void SetPanel(CDumpSink* dumpPanel) { panel = dumpPanel; }
    void Begin(const std::string& title);
    void Append(const unsigned char* bytes, int length);
    void End();

    // Formats the lines of one chunk, continuing the line count; no sink needed.
    void Format(const unsigned char* bytes, size_t length, std::string& text);

    CDumpSink* panel = nullptr;
    // Lines since Begin; 64-bit so dumps of disk files past 4 GiB keep counting.
    uint64_t lineCount = 0;

private:
    std::string text;   // reused between chunks
};
