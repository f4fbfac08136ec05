#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "DbcFixtures.h"
#include "ProgramRun.h"
#include "TableTestSupport.h"

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::DefinitionXml;

// A program found on PATH, as a shell would find it.
std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return std::string();
}

std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Cells that put every quoting rule to work: commas, quotes, line breaks,
// tabs, semicolons and text beyond ASCII; numbers at their edges.
const std::string Xml = DefinitionXml({{"Items.dbc", "",
                                        {{0, "integer", "ID"},
                                         {1, "string", "Name, full"},
                                         {2, "float", "Weight \"kg\""},
                                         {3, "string", "Note"},
                                         {4, "integer", "Count"}}}});

std::string ItemsTable()
{
    CDbcBuilder table(5, 20);
    table.Record().Int(1).String("Lantern, oak").Float(2.5f).String("say \"hi\"").Int(-1);
    table.Record().Int(2).String("line one\nline two\r\nthree").Float(123456.0f).String("Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC").Int(0);
    table.Record().Int(3).String("").Float(1e10f).String("tab\there").Int(2147483647);
    table.Record().Int(4).String("trailing space ").Float(0.1f).String("'single' quotes;").Int(-2147483647 - 1);
    return table.Bytes();
}

class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        python = OnPath("python3");
        sqlite = OnPath("sqlite3");
        ASSERT_FALSE(python.empty()) << "python3 is needed (tools/install-deps.sh installs it)";
        ASSERT_FALSE(sqlite.empty()) << "sqlite3 is needed (tools/install-deps.sh installs it)";
        run.Definitions(Xml);
        run.Show("Items.dbc", ItemsTable());
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.grid.RowCount(), 4);
        ASSERT_EQ(run.grid.GetCell(1, 2), "123456.");   // the float form JSON and SQL must not copy as it is
    }

    // Saves the grid, checks `vellum table` prints the same bytes, returns the path.
    std::string Saved(GridText::Format format, const std::string& name, const std::vector<std::string>& option)
    {
        const std::string path = run.dir / name;
        EXPECT_EQ(run.grid.Save(path, format, "Items"), 0);
        std::vector<std::string> args = {"table", run.dir / "Items.dbc", "--defs", run.dir / "defs.xml"};
        args.insert(args.end(), option.begin(), option.end());
        ProgramOptions_t options;
        options.workDir = run.dir.Path();
        const ProgramResult_t printed = RunVellum(args, options);
        EXPECT_EQ(printed.exitCode, 0) << printed.err;
        EXPECT_EQ(printed.out, ReadFileBytes(path));
        return path;
    }

    ProgramResult_t Python(const std::string& script, const std::string& path)
    {
        const ProgramResult_t result = RunProgram({python, "-c", script, path});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result;
    }

    TableRun run;
    std::string python, sqlite;
};

TEST_F(Exports, CsvReadsBackCellForCellWithPythonsCsvModule)
{
    const std::string path = Saved(GridText::Format::Csv, "items.csv", {"--csv"});
    const ProgramResult_t read = Python("import csv, sys\n"
                                        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                        "    for row in csv.reader(f, strict=True):\n"
                                        "        print('\\t'.join(c.encode('utf-8').hex() for c in row))\n",
                                        path);
    const std::vector<std::string> lines = Split(read.out, '\n');
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::string> titles;
    for (int c = 0; c < 5; ++c)
        titles.push_back(Hex(run.grid.ColumnTitle(c)));
    EXPECT_EQ(Split(lines[0], '\t'), titles);
    for (int r = 0; r < 4; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 5; ++c)
            cells.push_back(Hex(run.grid.GetCell(r, c)));
        EXPECT_EQ(Split(lines[static_cast<size_t>(r) + 1], '\t'), cells) << "row " << r;
    }
}

TEST_F(Exports, JsonReadsBackAsObjectsKeyedByTitleWithNumbersAsNumbers)
{
    const std::string path = Saved(GridText::Format::Json, "items.json", {"--json"});
    const ProgramResult_t read =
        Python("import json, sys\n"
               "data = json.load(open(sys.argv[1], encoding='utf-8'))\n"
               "assert isinstance(data, list)\n"
               "for item in data:\n"
               "    out = []\n"
               "    for key, value in item.items():\n"
               "        kind = 's' + value.encode('utf-8').hex() if isinstance(value, str) else \\\n"
               "               'i' + str(value) if isinstance(value, int) else 'f' + repr(value)\n"
               "        out.append(key.encode('utf-8').hex() + '=' + kind)\n"
               "    print('\\t'.join(out))\n",
               path);
    const std::vector<std::string> lines = Split(read.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        const std::vector<std::string> pairs = Split(lines[static_cast<size_t>(r)], '\t');
        ASSERT_EQ(pairs.size(), 5u);
        for (int c = 0; c < 5; ++c) {
            const std::string& pair = pairs[static_cast<size_t>(c)];
            const size_t equals = pair.find('=');
            EXPECT_EQ(pair.substr(0, equals), Hex(run.grid.ColumnTitle(c)));
            const std::string value = pair.substr(equals + 1);
            const std::string cell(run.grid.GetCell(r, c));
            switch (run.grid.ColumnKind(c)) {
            case GridText::Kind::Integer:
                EXPECT_EQ(value, "i" + cell);
                break;
            case GridText::Kind::Real:
                ASSERT_EQ(value[0], 'f') << cell;
                EXPECT_EQ(std::strtod(value.c_str() + 1, nullptr), std::strtod(cell.c_str(), nullptr));
                break;
            case GridText::Kind::Text:
                EXPECT_EQ(value, "s" + Hex(cell));
                break;
            }
        }
    }
}

TEST_F(Exports, SqlLoadsIntoSqliteAndAQueryReturnsTheCells)
{
    const std::string path = Saved(GridText::Format::Sql, "items.sql", {"--sql", "Items"});
    const std::string database = run.dir / "items.db";
    ProgramOptions_t input;
    input.input = ReadFileBytes(path);
    const ProgramResult_t load = RunProgram({sqlite, "-bail", database}, input);
    ASSERT_EQ(load.exitCode, 0) << load.err;
    EXPECT_EQ(load.err, "");

    std::string select = "SELECT ";
    for (int c = 0; c < 5; ++c) {
        std::string name = run.grid.ColumnTitle(c);
        std::string quoted = "\"";
        for (char ch : name)
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        quoted += "\"";
        select += (c ? ", " : "") + std::string("typeof(") + quoted + "), hex(" + quoted + ")";
    }
    select += " FROM \"Items\" ORDER BY rowid;";
    const ProgramResult_t query = RunProgram({sqlite, "-separator", "|", database, select});
    ASSERT_EQ(query.exitCode, 0) << query.err;
    const std::vector<std::string> lines = Split(query.out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        std::vector<std::string> fields = Split(lines[static_cast<size_t>(r)], '|');
        fields.resize(10);
        for (int c = 0; c < 5; ++c) {
            const std::string& type = fields[static_cast<size_t>(2 * c)];
            const std::string value = Unhex(fields[static_cast<size_t>(2 * c + 1)]);
            const std::string cell(run.grid.GetCell(r, c));
            switch (run.grid.ColumnKind(c)) {
            case GridText::Kind::Integer:
                EXPECT_EQ(type, "integer");
                EXPECT_EQ(value, cell);
                break;
            case GridText::Kind::Real:
                EXPECT_EQ(type, "real");
                EXPECT_FLOAT_EQ(std::strtof(value.c_str(), nullptr), std::strtof(cell.c_str(), nullptr));
                break;
            case GridText::Kind::Text:
                EXPECT_EQ(type, "text");
                EXPECT_EQ(value, cell) << "row " << r << " column " << c;
                break;
            }
        }
    }
}

TEST_F(Exports, RepeatedTitlesStayApartAndWhatIsNoNumberStaysText)
{
    // A definition that names two columns alike, and an integer past what SQLite keeps.
    CGridStore grid;
    grid.SetColumns({{"Name", GridText::Kind::Text},
                     {"Name", GridText::Kind::Integer},
                     {"Name_2", GridText::Kind::Real},
                     {"Big", GridText::Kind::Integer}});
    grid.AppendRow();
    for (auto cell : {std::make_pair(0, "x"), std::make_pair(1, "#ERROR"), std::make_pair(2, "inf"),
                      std::make_pair(3, "18446744073709551615")})
        grid.SetCell(0, cell.first, cell.second);
    const std::string json = run.dir / "dup.json";
    ASSERT_EQ(grid.Save(json, GridText::Format::Json), 0);
    const ProgramResult_t read =
        Python("import json, sys\nprint(json.dumps(json.load(open(sys.argv[1])), sort_keys=True))\n", json);
    EXPECT_EQ(read.out, "[{\"Big\": 18446744073709551615, \"Name\": \"x\", \"Name_2\": \"inf\", \"Name_3\": "
                        "\"#ERROR\"}]\n");

    const std::string sql = run.dir / "dup.sql";
    ASSERT_EQ(grid.Save(sql, GridText::Format::Sql, "t"), 0);
    const std::string database = run.dir / "dup.db";
    ProgramOptions_t input;
    input.input = ReadFileBytes(sql);
    ASSERT_EQ(RunProgram({sqlite, "-bail", database}, input).exitCode, 0);
    const ProgramResult_t query =
        RunProgram({sqlite, database, "SELECT typeof(Big), \"Name_3\", \"Name_2\" FROM t;"});
    EXPECT_EQ(query.out, "real|#ERROR|inf\n");   // SQLite's own limit: 64 signed bits
}

} // namespace
