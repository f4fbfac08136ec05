#include "TableFuzz.h"

#include "GridStreamWriter.h"
#include "MPQDBCFieldManager.h"
#include "NullOutput.h"
#include "Require.h"
#include "ScratchDir.h"
#include "SilentPrompt.h"
#include "TableDefinitions.h"
#include "TableFile.h"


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

} // namespace

int FuzzTableWalk(bool dbc, const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const std::string name = dbc ? TableDefinitions::DbcName(selector) : TableDefinitions::WdbName(selector);
    const std::string path = Scratch().Write(name, data + 1, size - 1);

    CNullOutput out;
    CSilentPrompt prompt;
    CGridStreamWriter writer(out, TableDefinitions::Csv(selector) ? GridText::Format::Csv : GridText::Format::Saved);
    TableFile::Show(dbc ? TableFile::TF_DBC : TableFile::TF_WDB, path, false, Definitions(), &writer, &writer,
                    &prompt);
    FUZZ_REQUIRE(writer.Finish());   // nothing can make the counting stream fail
    return 0;
}
