#include "MPQBLPObject.h"

#include "BLP2PNGObject.h"
#include "MediaSinks.h"

#include <cstdio>

CMPQBLPObject::CMPQBLPObject() : CMPQFileObject(KIND_BLP) {}

CMPQBLPObject::~CMPQBLPObject()
{
    Close();
}

int CMPQBLPObject::Open(const std::string& path, bool deleteFile)
{
    localPath = path;
    deleteOnClose = deleteFile;
    return 0;
}

void CMPQBLPObject::Close()
{
    if (deleteOnClose && !pngPath.empty())
        std::remove(pngPath.c_str());
}

int CMPQBLPObject::ShowImage()
{
    pngPath = localPath + ".png";
    CBLP2PNGObject converter;
    if (converter.Convert(localPath, pngPath) != 0)
        return -1;
    if (panel && panel->LoadImage(pngPath) != 0)
        return -1;
    return 0;
}
