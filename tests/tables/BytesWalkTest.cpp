// A table read from an entry's bytes shows exactly what the same table read
// from a file shows: cells, notes and messages, damaged tables included.
#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "TableTestSupport.h"

#include <string>
#include <vector>

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::CWdbBuilder;
using DbcFixtures::DefinitionXml;

struct BytesCase {
    const char* label;
    const char* name;
    std::string bytes;
    bool defined;   // whether the definitions name the table
};

std::string Framed()
{
    CWdbBuilder cache("WMOB", 12340, "enUS", 24, 7);
    cache.Int(1).Int(4).Int(11).Int(2).Int(4).Int(22).Int(0).Int(0);
    return cache.Bytes();
}

class TableBytes : public ::testing::TestWithParam<BytesCase> {
protected:
    void Define(TableRun& run)
    {
        if (GetParam().defined)
            run.Definitions(DefinitionXml({{GetParam().name, "", {{0, "integer", "Id"}, {1, "string", "Text"}}}}));
    }
};

TEST_P(TableBytes, ShowAsTheFileShows)
{
    TableRun file;
    Define(file);
    file.Show(GetParam().name, GetParam().bytes);

    TableRun bytes;
    Define(bytes);
    // Definitions are found by the entry name's last part.
    bytes.result = TableFile::ShowBytes(TableFile::KindOfName(GetParam().name),
                                        std::string("DBFilesClient\\") + GetParam().name,
                                        std::vector<unsigned char>(GetParam().bytes.begin(), GetParam().bytes.end()),
                                        bytes.fields, &bytes.grid, &bytes.grid, &bytes.prompt);

    EXPECT_EQ(bytes.result, file.result);
    EXPECT_EQ(bytes.Saved(), file.Saved());
    EXPECT_EQ(bytes.prompt.messages, file.prompt.messages);
    EXPECT_EQ(bytes.prompt.statuses, file.prompt.statuses);
    EXPECT_GT(file.grid.RowCount() + static_cast<int>(file.prompt.messages.size()), 0) << "the case shows something";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableBytes,
    ::testing::Values(
        BytesCase{"DefinedStrings", "Zone.dbc",
                  CDbcBuilder(2, 8).Record().Int(1).String("one").Record().Int(2).String("two").Bytes(), true},
        BytesCase{"Undefined", "Plain.dbc", CDbcBuilder(2, 8).Record().Int(1).Int(2).Bytes(), false},
        BytesCase{"StringOutsideItsBlock", "Bad.dbc",
                  CDbcBuilder(2, 8).Record().Int(1).Offset(900).Record().Int(2).String("two").Bytes(), true},
        BytesCase{"ShorterThanItsHeader", "Short.dbc",
                  CDbcBuilder(2, 8).Record().Int(1).String("one").RecordCount(40).Bytes(), true},
        BytesCase{"ByteFieldsWithoutADefinition", "Bytes.dbc", CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes(),
                  false},
        BytesCase{"FramedCache", "itemcache.wdb", Framed(), true},
        BytesCase{"CacheCutShort", "cut.wdb", Framed().substr(0, 30), true}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.label); });

} // namespace
