#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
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
        const std::vector<std::string> read = Split(lines[static_cast<size_t>(r) + 1], '\t');
        ASSERT_EQ(read.size(), 5u);
        for (int c = 0; c < 5; ++c) {
            const std::string cell(run.grid.GetCell(r, c));
            if (run.grid.ColumnKind(c) == GridText::Kind::Real)   // exact there, six digits here
                EXPECT_FLOAT_EQ(std::strtof(Unhex(read[static_cast<size_t>(c)]).c_str(), nullptr),
                                std::strtof(cell.c_str(), nullptr));
            else
                EXPECT_EQ(read[static_cast<size_t>(c)], Hex(cell)) << "row " << r << " column " << c;
        }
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

TEST_F(Exports, RepeatedTitlesStayApartAndUnreadableNumbersAreNull)
{
    // A definition that names two columns alike, an integer past what SQLite
    // keeps, and number cells that hold no number.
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
    EXPECT_EQ(read.out, "[{\"Big\": 18446744073709551615, \"Name\": \"x\", \"Name_2\": null, \"Name_3\": "
                        "null}]\n");

    const std::string sql = run.dir / "dup.sql";
    ASSERT_EQ(grid.Save(sql, GridText::Format::Sql, "t"), 0);
    const std::string database = run.dir / "dup.db";
    ProgramOptions_t input;
    input.input = ReadFileBytes(sql);
    ASSERT_EQ(RunProgram({sqlite, "-bail", database}, input).exitCode, 0);
    const ProgramResult_t query =
        RunProgram({sqlite, database, "SELECT typeof(Big), typeof(\"Name_3\"), typeof(\"Name_2\") FROM t;"});
    EXPECT_EQ(query.out, "real|null|null\n");   // SQLite's own limit: 64 signed bits
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Reads a float column back from CSV (csv), JSON (json) and SQL (Python's
// sqlite3), printing each value's text and its 32-bit pattern, or "null".
const char* ReadFloats = R"(import csv, json, sqlite3, struct, sys
def bits(v):
    return 'null' if v is None else struct.pack('<f', float(v)).hex()
folder = sys.argv[1]
with open(folder + '/f.csv', newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))[1:]
print(' '.join(r[1] + '=' + bits(r[1]) for r in rows))
print(' '.join(bits(item['F']) for item in json.load(open(folder + '/f.json'))))
db = sqlite3.connect(':memory:')
db.executescript(open(folder + '/f.sql', encoding='utf-8').read())
print(' '.join(bits(v) for (v,) in db.execute('SELECT F FROM "Floats" ORDER BY rowid')))
)";

TEST_F(Exports, FloatsReadBackToTheSameBitsAndWhatIsNoNumberIsNull)
{
    const float values[] = {-230.98936f, 16777216.0f, 0.1f, 1e-45f, 3.4028235e38f, -0.0f,
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    CDbcBuilder table(2, 8);
    for (float value : values)
        table.Record().Int(1).Float(value);
    run.dir.Write("Floats.dbc", table.Bytes());
    run.dir.Write("floats.xml", DefinitionXml({{"Floats.dbc", "", {{0, "integer", "ID"}, {1, "float", "F"}}}}));
    for (const char* option : {"--csv", "--json", "--sql"}) {
        std::vector<std::string> args = {"table", run.dir / "Floats.dbc", "--defs", run.dir / "floats.xml", option};
        if (std::string(option) == "--sql")
            args.push_back("Floats");
        const ProgramResult_t printed = RunVellum(args);
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        run.dir.Write(std::string("f.") + (option + 2), printed.out);
    }
    const ProgramResult_t read = Python(ReadFloats, run.dir.Path());
    const std::vector<std::string> lines = Split(read.out, '\n');
    ASSERT_EQ(lines.size(), 3u);

    // CSV: the shortest text of each value, which reads back bit for bit.
    const std::vector<std::string> csv = Split(lines[0], ' ');
    ASSERT_EQ(csv.size(), std::size(values));
    EXPECT_EQ(csv[0].substr(0, csv[0].find('=')), "-230.98936");
    EXPECT_EQ(csv[1].substr(0, csv[1].find('=')), "16777216");
    EXPECT_EQ(csv[2].substr(0, csv[2].find('=')), "0.1");
    for (size_t i = 0; i < std::size(values); ++i) {
        if (std::isnan(values[i]))
            continue;
        char expected[9];
        const uint32_t bits = Bits(values[i]);
        std::snprintf(expected, sizeof(expected), "%02x%02x%02x%02x", bits & 255, bits >> 8 & 255, bits >> 16 & 255,
                      bits >> 24);
        EXPECT_EQ(csv[i].substr(csv[i].find('=') + 1), expected) << csv[i];
        // JSON and SQL: the same bits for finite values, null for the others.
        const std::string number = std::isfinite(values[i]) ? std::string(expected) : "null";
        EXPECT_EQ(Split(lines[1], ' ')[i], number) << "JSON value " << i;
        if (values[i] != 0.0f) {   // SQLite keeps no negative zero
            EXPECT_EQ(Split(lines[2], ' ')[i], number) << "SQL value " << i;
        }
    }
    EXPECT_EQ(Split(lines[1], ' ')[6], "null");
    EXPECT_EQ(Split(lines[2], ' ')[6], "null");

    // The grid and the "Grid Save ..." text keep their six digits.
    run.fields.Load(run.dir / "floats.xml", false);
    run.ShowFile(run.dir / "Floats.dbc");
    EXPECT_EQ(run.grid.GetCell(0, 1), "-230.989");
    EXPECT_EQ(run.grid.GetCell(1, 1), "1.67772e+07");
    EXPECT_EQ(RunVellum({"table", run.dir / "Floats.dbc", "--defs", run.dir / "floats.xml"}).out, run.Saved());
}

// Strings with invalid UTF-8: a stray byte, a cut sequence, a surrogate, an
// overlong form; and valid text beside them.
const char* const BrokenStrings[] = {"a\xFF" "b", "\xC3(", "end\xE2\x82", "\xED\xA0\x80x", "\xC0\xAF",
                                     "ok \xE6\x97\xA5", "four\xF0\x9F\x98"};

// Reads the Name column from CSV, JSON and SQL and checks each against
// Python's own decoding with replacement characters; prints their count.
const char* const ReadStrings = R"(import csv, json, sqlite3, sys
folder = sys.argv[1]
expected = [bytes.fromhex(h).decode('utf-8', 'replace') for h in sys.argv[2:]]
with open(folder + '/s.csv', newline='', encoding='utf-8') as f:
    assert [r[1] for r in list(csv.reader(f, strict=True))[1:]] == expected, 'csv'
assert [item['Name'] for item in json.load(open(folder + '/s.json', encoding='utf-8'))] == expected, 'json'
db = sqlite3.connect(':memory:')
db.executescript(open(folder + '/s.sql', encoding='utf-8').read())
assert [v for (v,) in db.execute('SELECT Name FROM "Strings" ORDER BY rowid')] == expected, 'sql'
print(sum(text.count('\ufffd') for text in expected))
)";

TEST_F(Exports, InvalidUtf8IsReplacedInEveryExportAndCounted)
{
    CDbcBuilder table(2, 8);
    int id = 0;
    for (const char* text : BrokenStrings)
        table.Record().Int(++id).String(text);
    run.dir.Write("Strings.dbc", table.Bytes());
    run.dir.Write("strings.xml", DefinitionXml({{"Strings.dbc", "", {{0, "integer", "ID"}, {1, "string", "Name"}}}}));
    std::vector<std::string> errs;
    for (const char* option : {"--csv", "--json", "--sql"}) {
        std::vector<std::string> args = {"table", run.dir / "Strings.dbc", "--defs", run.dir / "strings.xml", option};
        if (std::string(option) == "--sql")
            args.push_back("Strings");
        const ProgramResult_t printed = RunVellum(args);
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        run.dir.Write(std::string("s.") + (option + 2), printed.out);
        errs.push_back(printed.err);
    }
    std::vector<std::string> pythonArgs = {python, "-c", ReadStrings, run.dir.Path()};
    for (const char* text : BrokenStrings)
        pythonArgs.push_back(Hex(text));
    const ProgramResult_t read = RunProgram(pythonArgs);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::string count = read.out.substr(0, read.out.find('\n'));
    EXPECT_EQ(count, "9");
    for (const std::string& err : errs)
        EXPECT_EQ(err, "vellum: " + count + " invalid UTF-8 sequences replaced by U+FFFD\n");

    // The "Grid Save ..." text keeps the table's bytes.
    const ProgramResult_t saved = RunVellum({"table", run.dir / "Strings.dbc", "--defs", run.dir / "strings.xml"});
    EXPECT_NE(saved.out.find("a\xFF" "b"), std::string::npos);
    EXPECT_EQ(saved.err, "");
}

} // namespace
