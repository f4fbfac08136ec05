// Field-definition files: loaded, looked up, switched, and then used to walk
// a small DBC table and WDB cache file under each table name they define.
#include "DbcFixtures.h"
#include "GridStreamWriter.h"
#include "MPQDBCFieldManager.h"
#include "NullOutput.h"
#include "PathGuard.h"
#include "RecordingPrompt.h"
#include "Require.h"
#include "ScratchDir.h"
#include "TableFile.h"


namespace {

const std::string& SampleDbc()
{
    static const std::string bytes = [] {
        DbcFixtures::CDbcBuilder table(8, 32);
        for (int i = 0; i < 3; ++i)
            table.Record().Int(i).String("name" + std::to_string(i)).Float(1.5f * i).Int(0x55AA).Raw(std::string("ab\0c", 4)).Int(3)
                .String("").Int(-i);
        return table.Bytes();
    }();
    return bytes;
}

const std::string& SampleWdb()
{
    static const std::string bytes =
        DbcFixtures::CWdbBuilder("WMOB", 12340, "enUS", 40, 2)
            .Int(1).CString("Kobold").Int(2).Int(7).Int(8).Byte(3).Float(0.5f)
            .Int(2).CString("").Int(-1).Byte(0).Float(2.0f).Int(0)
            .Bytes();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Scratch().Write("Defs.xml", data, size);
    CMPQDBCFieldManager fields;
    if (fields.Load(path, true) != 0)
        return 0;

    int walked = 0;
    for (const auto& table : fields.Tables()) {
        const std::string& name = table.first;
        bool enabled = false;
        std::string note;
        FUZZ_REQUIRE(fields.Find(name, enabled, note) == &table.second.fields);
        const TableFile::Kind kind = TableFile::KindOfName(name);
        // Names come from the file: only plain file names are written, and
        // only a few tables walked, so one input stays quick.
        if (kind == TableFile::TF_NONE || !PathGuard::IsSafeFileName(name) || name.size() > 200 || walked >= 8)
            continue;
        ++walked;
        const std::string& bytes = kind == TableFile::TF_DBC ? SampleDbc() : SampleWdb();
        const std::string local = Scratch().Write(name, bytes.data(), bytes.size());
        CNullOutput out;
        CRecordingPrompt prompt;
        CGridStreamWriter writer(out, GridText::Format::Csv);
        TableFile::Show(kind, local, true, fields, &writer, &writer, &prompt);
        writer.Finish();
    }
    if (!fields.Tables().empty()) {
        const std::string first = fields.Tables().begin()->first;
        fields.SetEnabled(first, false);
        FUZZ_REQUIRE(fields.Find(first) == nullptr);
    }
    return 0;
}
