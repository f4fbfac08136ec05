#include "WDBHeader.h"

#include "FileBuffer.h"

namespace MPQData {

CWDBHeader::CWDBHeader() : CData(1), signature{0, 0, 0, 0}, language{0, 0, 0, 0} {}

CWDBHeader::~CWDBHeader() = default;

int CWDBHeader::Read(CFileBuffer& reader)
{
    reader.Read(signature, 4);
    reader.Read(clientVersion);
    reader.Read(language, 4);
    reader.Read(rowSize);
    reader.Read(version);
    return CData::Read(reader);
}

} // namespace MPQData
