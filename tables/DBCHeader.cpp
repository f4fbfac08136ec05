#include "DBCHeader.h"

#include "FileBuffer.h"

namespace MPQData {

CDBCHeader::CDBCHeader() : CData(0), signature{0, 0, 0, 0} {}

CDBCHeader::~CDBCHeader() = default;

int CDBCHeader::Read(CFileBuffer& reader)
{
    // Every read is attempted; the reader's failed state carries through.
    reader.Read(signature, 4);
    reader.Read(recordCount);
    reader.Read(fieldCount);
    reader.Read(recordSize);
    reader.Read(stringSize);
    return CData::Read(reader);
}

} // namespace MPQData
