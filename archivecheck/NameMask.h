#pragma once

// Matches entry names against a mask as the archive library's search does:
// "*" stands for any run of characters, "?" for any one, letters compare
// without regard to case and "/" as "\". Like the library, a character
// right after a "*" is first compared as it is, so "*?" only matches where
// the name holds a "?". Unlike it, "**" is one "*" (the library loops
// forever on it).
class CNameMask {
public:
    static bool Matches(const char* name, const char* mask);
};
