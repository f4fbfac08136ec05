#pragma once
#include <string>

// Where the hex dump writer puts its text: the "Data Dump" page, or stdout.
class CDumpSink {
public:
    virtual ~CDumpSink() = default;
    virtual void BeginDump(const std::string& name) = 0;   // shows the name, clears the text
    virtual void AppendDump(const std::string& text) = 0;  // one chunk's lines in one piece
    virtual void EndDump() = 0;                            // brings the first line into view
};
