#include "ModelReader.h"

CModelReader::~CModelReader() = default;

int CModelReader::Read(vec3d& value)
{
    int result = Read(value.x);
    if (result == 0)
        result = Read(value.y);
    if (result == 0)
        result = Read(value.z);
    return result;
}

int CModelReader::Read(vec2d& value)
{
    int result = Read(value.x);
    if (result == 0)
        result = Read(value.y);
    return result;
}

int CModelReader::ReadString(std::string& text)
{
    text.clear();
    for (;;) {
        char byte = 0;
        if (Read(&byte, 1) != 0)
            return -13;
        if (byte == '\0')
            return 0;
        text.push_back(byte);
    }
}
