// The tree model fed random entry names in both styles, and the name guards
// every writer of extracted files relies on, held to what they promise.
// Input: a flag byte (bit 0 directory style, bit 1 expand), then names
// separated by line feeds (or NULs: names from archives and models are C
// strings), as a list file gives them.
#include "MPQTreeObject.h"
#include "ModelNames.h"
#include "NullOutput.h"
#include "PathGuard.h"
#include "Require.h"
#include "TextTree.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A relative path that stays inside the folder it is joined to.
void CheckInside(const std::string& relative)
{
    FUZZ_REQUIRE(!relative.empty() && relative.front() != '/' && relative.back() != '/');
    size_t start = 0;
    for (;;) {
        const size_t cut = relative.find('/', start);
        FUZZ_REQUIRE(PathGuard::IsSafeFileName(relative.substr(start, cut == std::string::npos ? std::string::npos : cut - start)));
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    const std::filesystem::path normal = std::filesystem::path(relative).lexically_normal();
    FUZZ_REQUIRE(!normal.empty() && normal.is_relative() && *normal.begin() != "..");
}

void CheckNames(const std::string& name)
{
    std::string relative;
    if (PathGuard::EntryToRelativePath(name, relative)) {
        CheckInside(relative);
        // Nor does it carry control characters or the archive's separator.
        for (unsigned char c : relative)
            FUZZ_REQUIRE(c >= 0x20 && c != 0x7F && c != '\\');
    }

    const std::string plain = PathGuard::PlainName(name);
    FUZZ_REQUIRE(plain.find_first_of("/\\") == std::string::npos);
    if (PathGuard::IsSafeFileName(plain))
        CheckInside(plain);

    const std::string texture = ModelNames::TextureFileName(name);
    FUZZ_REQUIRE(texture.empty() || PathGuard::IsSafeFileName(texture));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool directory = data[0] & 1;
    const bool expand = data[0] & 2;

    std::vector<std::string> names;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t cut = text.find_first_of(std::string("\n\0", 2), start);
        names.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }

    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    tree.SetStyle(directory);
    tree.Begin("fuzz.MPQ");
    uint32_t index = 0;
    for (const std::string& name : names) {
        CheckNames(name);
        MPQData::TFileData record;
        record.name = name;
        record.blockIndex = index++;
        tree.Add(record, expand);
    }
    tree.End();

    // One item per entry, and each item gives back its own entry.
    FUZZ_REQUIRE(tree.RecordCount() == names.size());
    std::vector<bool> seen(names.size(), false);
    for (TreeItem item = 1; item <= control.ItemCount(); ++item) {
        const MPQData::TFileData* record = tree.GetFileData(item);
        if (record == nullptr)
            continue;
        FUZZ_REQUIRE(record->blockIndex < names.size() && !seen[record->blockIndex]);
        FUZZ_REQUIRE(record->name == names[record->blockIndex]);
        seen[record->blockIndex] = true;
        const std::string label = control.GetItemText(item);
        FUZZ_REQUIRE(directory ? label == record->name.substr(record->name.rfind('\\') + 1) : label == record->name);
    }
    FUZZ_REQUIRE(tree.GetFileData(0) == nullptr && tree.GetFileData(control.Root()) == nullptr);

    CNullOutput out;
    control.Print(out);
    return 0;
}
