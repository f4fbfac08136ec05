#include "MPQBLPObject.h"

#include "BLP2PNGObject.h"
#include "MediaSinks.h"
#include "PathGuard.h"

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
    // A PNG in the folder given for it only serves the page, which keeps the
    // decoded picture.
    if ((deleteOnClose || !pngFolder.empty()) && !pngPath.empty())
        std::remove(pngPath.c_str());
}

int CMPQBLPObject::ShowImage()
{
    error.clear();
    const std::string plain = PathGuard::PlainName(localPath);
    if (!pngFolder.empty() && !PathGuard::IsSafeFileName(plain)) {
        error = "the name " + plain + " cannot name a file";
        return -1;
    }
    pngPath = pngFolder.empty() ? localPath + ".png" : pngFolder + plain + ".png";
    CBLP2PNGObject converter;
    if (const int result = converter.Convert(localPath, pngPath); result != 0) {
        error = CBLP2PNGObject::ResultText(result);
        return -1;
    }
    if (panel && panel->LoadImage(pngPath) != 0) {
        error = "the converted picture cannot be shown";
        return -1;
    }
    return 0;
}
