#pragma once
#include <string>

// Extracts one BLP texture from an archive into memory and has it written as
// a PNG file.
class CBLPFileObject {
public:
    CBLPFileObject();
    virtual ~CBLPFileObject();

    // 0 when the PNG file was written; -1 otherwise.
    int Extract(const std::string& archive, const std::string& blpName, const std::string& pngPath);
};
