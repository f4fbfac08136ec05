#include "Data.h"

#include "FileBuffer.h"

namespace MPQData {

CData::~CData() = default;

int CData::Read(CFileBuffer& reader)
{
    return reader.IsGood() ? 0 : -1;
}

} // namespace MPQData
