#include "TexFileName.h"

namespace M2 {

int CTexFileName::Read(CModelReader& in, const std::vector<Texture_t>& textures)
{
    // Names may share their bytes; all of them together may take no more
    // than the file holds, so that many textures pointing at one long
    // unterminated name cannot exhaust memory.
    uint32_t size = 0;
    in.GetSize(size);
    uint32_t budget = size;
    names.reserve(names.size() + textures.size());
    for (const Texture_t& texture : textures) {
        std::string name;
        // A name is stored when it has more than its zero byte and lies in
        // the file, whatever the texture's type and flags say.
        if (texture.nameLength > 1 && texture.nameOffset < size && in.Seek(texture.nameOffset) == 0) {
            char byte = 0;
            while (budget > 0 && in.Read(&byte, 1) == 0 && byte != '\0') {
                name.push_back(byte);
                --budget;
            }
        }
        names.push_back(name);
    }
    return 0;
}

} // namespace M2
