#include "MPQWaveObject.h"

#include "MediaSinks.h"

CMPQWaveObject::CMPQWaveObject() : CMPQFileObject(KIND_SOUND) {}

CMPQWaveObject::~CMPQWaveObject() = default;

int CMPQWaveObject::Open(const std::string& path, bool deleteFile)
{
    localPath = path;
    deleteOnClose = deleteFile;
    return 0;
}

void CMPQWaveObject::Close() {}

int CMPQWaveObject::ShowSound()
{
    if (panel == nullptr)
        return -1;
    return panel->LoadSound(localPath, deleteOnClose);
}
