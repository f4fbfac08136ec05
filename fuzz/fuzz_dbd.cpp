// WoWDBDefs definition files: parsed, every version expanded for each width
// of localized string and chosen for a few builds and table shapes, then
// used to walk a small DBC table through the whole layout walk and export.
#include "DbcFixtures.h"
#include "DbdLibrary.h"
#include "DbdParser.h"
#include "GridStreamWriter.h"
#include "LayoutChoice.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "NullOutput.h"
#include "RecordingPrompt.h"
#include "Require.h"
#include "ScratchDir.h"
#include "TableFile.h"

#include <filesystem>

namespace {

const std::string& SampleDbc()
{
    static const std::string bytes = [] {
        DbcFixtures::CDbcBuilder table(6, 24);
        for (int i = 0; i < 3; ++i)
            table.Record().Int(i).String("name" + std::to_string(i)).Float(0.5f * i).Int(-i).String("").Int(1 << i);
        return table.Bytes();
    }();
    return bytes;
}

DBD::Build_t Build(const char* text)
{
    DBD::Build_t build;
    build.Parse(text);
    return build;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    DBD::Definition_t definition;
    std::string error;
    if (CDbdParser::Parse(text, definition, error) != 0) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }

    for (const DBD::Layout_t& layout : definition.layouts)
        for (int width : {1, 9, 17}) {
            DBD::RecordLayout_t expanded;
            if (LayoutChoice::Expand(definition, layout, width, expanded, error) == 0)
                FUZZ_REQUIRE(static_cast<int64_t>(expanded.fields.size()) <= LayoutChoice::MaxFields);
        }
    const DBD::Build_t builds[] = {DBD::Build_t(), Build("3.3.5.12340"), Build("1.12.1.5875"),
                                   definition.layouts.empty() ? DBD::Build_t() : definition.layouts[0].Newest()};
    for (const DBD::Build_t& build : builds)
        for (const LayoutChoice::FileShape_t& shape : {LayoutChoice::FileShape_t{6, 24}, LayoutChoice::FileShape_t{0, 0},
                                                        LayoutChoice::FileShape_t{-1, 1 << 30}}) {
            const LayoutChoice::Choice_t choice = LayoutChoice::Choose(definition, "Sample.dbd", build, shape);
            FUZZ_REQUIRE(choice.found || !choice.note.empty());
        }

    // The whole walk: the definition in a folder of its own beside the table.
    static const std::string folder = [] {
        std::filesystem::create_directories(Scratch() / "dbd");
        return Scratch() / "dbd";
    }();
    Scratch().Write("dbd/Sample.dbd", data, size);
    const std::string table = Scratch().Write("Sample.dbc", SampleDbc().data(), SampleDbc().size());
    CDbdLibrary library;
    FUZZ_REQUIRE(library.SetFolder(folder, error) == 0);
    LayoutSource_t layouts;
    layouts.dbd = &library;
    layouts.build = builds[3];
    static const CMPQDBCFieldManager noDefinitions;
    CNullOutput out;
    CRecordingPrompt prompt;
    CGridStreamWriter writer(out, GridText::Format::Json);
    FUZZ_REQUIRE(TableFile::Show(TableFile::TF_DBC, table, false, noDefinitions, &writer, &writer, &prompt,
                                 &layouts) == 0);
    FUZZ_REQUIRE(writer.Finish());
    return 0;
}
