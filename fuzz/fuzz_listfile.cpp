// Outside list files given to a data folder's merged view: the names they
// hold are looked up in every archive of the folder, and the merged listing,
// reads by those names and where each comes from must hold up whatever the
// file says. The input's first line also goes to the load order's stem
// comparison against the rest, which must stay a strict order.
#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "DataFolderFixture.h"
#include "LoadOrder.h"
#include "Require.h"
#include "ScratchDir.h"
#include "VellumObject.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

const size_t EntriesRead = 8;

class CNames : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override
    {
        FUZZ_REQUIRE(!record.name.empty());
        names.push_back(record.name);
    }
    std::vector<std::string> names;
};

const std::string& DataFolder()
{
    static const std::string dir = [] {
        const std::string path = Scratch() / "Data";
        std::filesystem::create_directories(path);
        if (!DataFolderFixture::Write(path))
            std::abort();
        return path;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t end = text.find('\n');
    if (end != std::string::npos) {
        const std::string a = text.substr(0, end), b = text.substr(end + 1);
        FUZZ_REQUIRE(!(CLoadOrder::StemLess(a, b) && CLoadOrder::StemLess(b, a)));
        FUZZ_REQUIRE(!CLoadOrder::StemLess(a, a));
    }

    const std::string listFile = Scratch().Write("names.txt", data, size);
    CVellumObject folder;
    if (folder.Open(DataFolder(), {"", {listFile}}) != 0)
        return 0;
    CNames names;
    CArchScanAdapter scan(&names);
    folder.ScanFiles(&scan, "*");
    // The fixture's own four names and never fewer.
    FUZZ_REQUIRE(names.names.size() >= 4);
    for (size_t i = 0; i < names.names.size() && i < EntriesRead; ++i) {
        std::vector<unsigned char> bytes;
        folder.ReadWhole(names.names[i], bytes, 1 << 16);
        std::string archive;
        std::vector<std::string> overrides;
        FUZZ_REQUIRE(folder.Provenance(names.names[i], archive, overrides));
        FUZZ_REQUIRE(!folder.Holders(names.names[i]).empty());
    }
    return 0;
}
