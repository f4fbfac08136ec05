#include "TableFuzz.h"

#include "DbdLibrary.h"
#include "GridStreamWriter.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "NullOutput.h"
#include "RecordingPrompt.h"
#include "Require.h"
#include "ScratchDir.h"
#include "TableDefinitions.h"
#include "TableFile.h"

#include <filesystem>


namespace {

const CMPQDBCFieldManager& Definitions()
{
    static CMPQDBCFieldManager* fields = [] {
        const std::string xml = TableDefinitions::Xml();
        auto* loaded = new CMPQDBCFieldManager;
        FUZZ_REQUIRE(loaded->Load(Scratch().Write("Fields.xml", xml.data(), xml.size()), true) == 0);
        return loaded;
    }();
    return *fields;
}

// A .dbd folder for the tables without an XML definition: Plain.dbc has
// versions of several shapes (one may fit the file), the others none, so
// their columns are inferred from the bytes.
const LayoutSource_t& Layouts()
{
    static const LayoutSource_t* layouts = [] {
        const std::string dbd = TableDefinitions::PlainDbd();
        std::filesystem::create_directories(Scratch() / "layouts");
        Scratch().Write("layouts/Plain.dbd", dbd.data(), dbd.size());
        static CDbdLibrary library;
        std::string error;
        FUZZ_REQUIRE(library.SetFolder(Scratch() / "layouts", error) == 0);
        auto* source = new LayoutSource_t;
        source->dbd = &library;
        return source;
    }();
    return *layouts;
}

} // namespace

int FuzzTableWalk(bool dbc, const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const std::string name = dbc ? TableDefinitions::DbcName(selector) : TableDefinitions::WdbName(selector);
    const std::string path = Scratch().Write(name, data + 1, size - 1);

    CNullOutput out;
    CRecordingPrompt prompt;
    const bool layouts = dbc && TableDefinitions::WithLayouts(selector);
    const GridText::Format format = layouts ? (TableDefinitions::Csv(selector) ? GridText::Format::Json : GridText::Format::Sql)
                                            : (TableDefinitions::Csv(selector) ? GridText::Format::Csv : GridText::Format::Saved);
    CGridStreamWriter writer(out, format, "t");
    TableFile::Show(dbc ? TableFile::TF_DBC : TableFile::TF_WDB, path, false, Definitions(), &writer, &writer,
                    &prompt, layouts ? &Layouts() : nullptr);
    FUZZ_REQUIRE(writer.Finish());   // nothing can make the counting stream fail
    return 0;
}
