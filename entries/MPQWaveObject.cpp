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

int CMPQWaveObject::OpenBytes(const std::string& name, std::vector<unsigned char> bytes)
{
    entryName = name;
    sound = std::move(bytes);
    return 0;
}

void CMPQWaveObject::Close() {}

int CMPQWaveObject::ShowSound()
{
    if (panel == nullptr)
        return -1;
    if (!entryName.empty())
        return panel->LoadSoundBytes(entryName, std::move(sound));
    return panel->LoadSound(localPath, deleteOnClose);
}
