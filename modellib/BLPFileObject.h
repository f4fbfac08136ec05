#pragma once
#include <string>
#include <vector>

#include "EntrySource.h"

// Extracts one BLP texture from an archive into memory and has it written as
// a PNG file.
class CBLPFileObject {
public:
    CBLPFileObject();
    virtual ~CBLPFileObject();

    // 0 when the PNG file was written; -1 otherwise.
    int Extract(const std::string& archive, const std::string& blpName, const std::string& pngPath);
    // The texture's stored bytes; 0, or -1 when the archive cannot be
    // opened, the texture is not in it, cannot be read or is larger than
    // any texture the converter takes.
    static int Read(const std::string& archive, const std::string& blpName, std::vector<unsigned char>& bytes);
    // The same from any source, with why it failed.
    static TResult<CEntrySource::Bytes_t> Read(CEntrySource& source, const std::string& blpName);
};
