// An M2 model and its skin read through the memory reader, then written as
// a .x file. Input: the model's length (4 bytes, little-endian), the model,
// the skin.
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelNames.h"
#include "PathGuard.h"
#include "Require.h"
#include "ScratchDir.h"
#include "SkinObject.h"
#include "XFileObject.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t modelLength = size;
    size_t start = 0;
    if (size >= 4) {
        uint32_t declared;
        std::memcpy(&declared, data, 4);
        start = 4;
        modelLength = declared < size - 4 ? declared : size - 4;
    }
    CMemoryReader modelBytes(std::vector<unsigned char>(data + start, data + start + modelLength));
    CMemoryReader skinBytes(std::vector<unsigned char>(data + start + modelLength, data + size));

    CM2Object model;
    CSkinObject skin;
    // Reading a reader always succeeds, whatever it holds.
    FUZZ_REQUIRE(model.Read(modelBytes) == 0);
    FUZZ_REQUIRE(skin.Read(skinBytes) == 0);

    // Texture files are written beside the .x file under these names.
    for (const std::string& stored : model.TextureFileNames()) {
        const std::string file = ModelNames::TextureFileName(stored);
        FUZZ_REQUIRE(file.empty() || PathGuard::IsSafeFileName(file));
    }

    // Copies are independent of the original.
    CM2Object copy(model);
    copy = model;
    model.Clear();
    FUZZ_REQUIRE(model.Vertices().empty() && model.Name().empty());

    static const std::wstring xPath = ModelNames::Widen(Scratch() / "model.x");
    CXFileObject writer;
    FUZZ_REQUIRE(writer.Write(copy, skin, xPath) == 0);   // the scratch folder is always writable
    return 0;
}
