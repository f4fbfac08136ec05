// Damaged archives opened, scanned into the tree model, and their first
// entries read through the dump writer, read whole and extracted.
#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "DumpSink.h"
#include "FileReadAdapter.h"
#include "MPQDataObject.h"
#include "MPQTreeObject.h"
#include "Require.h"
#include "ScratchDir.h"
#include "TextTree.h"
#include "VellumObject.h"

#include <vector>

namespace {

// Entries read per input: enough to reach the interesting ones, few enough
// to keep an input quick. Entries declaring more than ReadLimit bytes are not
// read: the library sets up buffers of that size, which under the sanitizers
// takes seconds (the hostile-archive tests cover huge declared sizes).
const size_t EntriesRead = 8;
const uint32_t ReadLimit = 1u << 20;
const uint32_t WholeLimit = 1u << 20;

class CCountingSink : public CDumpSink {
public:
    void BeginDump(const std::string&) override {}
    void AppendDump(const std::string& text) override { length += text.size(); }
    void EndDump() override {}
    size_t length = 0;
};

class CReceiver : public CArchiveReceiver {
public:
    CReceiver(CMPQTreeObject& tree, CMPQDataObject& dump) : tree(tree), dump(dump) {}
    void OnArchScanBegin(const std::string& name) override { tree.Begin(name); }
    void OnArchScanItem(const MPQData::TFileData& record, int) override
    {
        tree.Add(record, false);
        if (record.size <= ReadLimit)
            names.push_back(record.name);
    }
    void OnArchScanEnd(int) override { tree.End(); }
    void OnFileReadBegin(const std::string& name) override { dump.Begin(name); }
    void OnFileReadData(const unsigned char* bytes, int length) override
    {
        FUZZ_REQUIRE(bytes != nullptr && length > 0 && length <= CVellumObject::ReadChunkSize);
        dump.Append(bytes, length);
        read += static_cast<size_t>(length);
    }
    void OnFileReadEnd() override { dump.End(); }

    std::vector<std::string> names;
    size_t read = 0;

private:
    CMPQTreeObject& tree;
    CMPQDataObject& dump;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string archivePath = Scratch() / "fuzz.MPQ";
    static const std::string extractPath = Scratch() / "entry.bin";
    Scratch().Write("fuzz.MPQ", data, size);

    CVellumObject archive;
    if (archive.Open(archivePath) != 0)
        return 0;

    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    CCountingSink sink;
    CMPQDataObject dump;
    dump.SetPanel(&sink);
    CReceiver receiver(tree, dump);
    CArchScanAdapter scan(&receiver);
    archive.ScanFiles(&scan, "*");

    CFileReadAdapter read(&receiver);
    for (size_t i = 0; i < receiver.names.size() && i < EntriesRead; ++i) {
        const std::string& name = receiver.names[i];
        receiver.read = 0;
        archive.ReadFile(&read, name);
        std::vector<unsigned char> whole;
        if (archive.ReadWhole(name, whole, WholeLimit) == 0)
            FUZZ_REQUIRE(whole.size() <= WholeLimit);
        archive.ExtractFileReplacing(name, extractPath);
    }
    archive.Close();
    return 0;
}
