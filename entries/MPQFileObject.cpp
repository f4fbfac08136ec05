#include "MPQFileObject.h"

#include "PathGuard.h"

#include <cstdio>

CMPQFileObject::~CMPQFileObject()
{
    // The root's own Close, whatever the subclass overrides.
    CMPQFileObject::Close();
}

int CMPQFileObject::Open(const std::string& path, bool deleteFile)
{
    if (reader.Open(path) != 0)
        return -1;
    localPath = path;
    deleteOnClose = deleteFile;
    return 0;
}

int CMPQFileObject::OpenBytes(const std::string& entryName, std::vector<unsigned char> bytes)
{
    return reader.OpenBytes(std::move(bytes), entryName);
}

void CMPQFileObject::Close()
{
    reader.Close();
    if (localPath.empty())
        return;
    if (deleteOnClose)
        std::remove(localPath.c_str());
}

std::string CMPQFileObject::TableName() const
{
    return PathGuard::PlainName(reader.Name());
}
