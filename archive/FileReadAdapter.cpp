#include "FileReadAdapter.h"
#include "ArchiveReceiver.h"

void CFileReadAdapter::OnBegin(const std::string& name)
{
    owner->OnFileReadBegin(name);
}

void CFileReadAdapter::OnData(const unsigned char* bytes, int length)
{
    owner->OnFileReadData(bytes, length);
}

void CFileReadAdapter::OnEnd()
{
    owner->OnFileReadEnd();
}
