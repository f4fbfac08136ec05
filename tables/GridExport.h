#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "GridText.h"

// Writes a grid in one of the text formats, row by row into a buffer the
// caller flushes: the "Grid Save ..." text, CSV, JSON (an array of objects
// keyed by column title) or SQL that sqlite3 loads (CREATE TABLE with column
// types, INSERTs in one transaction). The grid store and the streaming
// writer both use it, so a saved grid and `vellum table` give the same bytes.
class CGridExport {
public:
    // sqlTable names the table of the SQL form.
    CGridExport(GridText::Format format, const std::string& sqlTable = std::string());

    // The keys of the columns Begin sets up next (the SQL form declares
    // them): the id column (-1: none) and each column's "Table(Column)"
    // reference or "". Begin forgets them.
    void SetKeys(int keyColumn, const std::vector<std::string>& references);

    // What comes before the rows: the title line, "[", or CREATE TABLE.
    void Begin(std::string& out, const std::vector<std::string>& titles, const std::vector<GridText::Kind>& kinds);
    void BeginRow(std::string& out);
    // The cells of a row, column 0 first.
    void Cell(std::string& out, int column, std::string_view text);
    // A float cell: "%#g" in the "Grid Save ..." text; elsewhere the shortest
    // text that reads back to the same float, NaN and infinities as null.
    void FloatCell(std::string& out, int column, float value);
    void EndRow(std::string& out);
    // What closes the file: "]" or COMMIT. Begin may follow for another table.
    void End(std::string& out);

    // The literal forms, for tests and the sorter: a decimal integer that
    // fits 64 bits (signed, or unsigned when positive); a finite decimal number.
    static bool IsInteger(std::string_view text);
    static bool IsReal(std::string_view text);

    // How many invalid UTF-8 sequences the exports replaced by U+FFFD so far.
    long long Replaced() const { return replaced; }
    // The line that says so: "3 invalid UTF-8 sequences replaced by U+FFFD".
    static std::string ReplacedNote(long long count);

private:
    void AppendNumberOrString(std::string& out, int column, std::string_view text);
    // The text as valid UTF-8 (the "Grid Save ..." text keeps its bytes).
    std::string_view Valid(std::string_view text);

    GridText::Format format;
    std::string sqlTable;
    std::vector<std::string> keys;   // JSON: the quoted keys; SQL: unused
    std::vector<GridText::Kind> kinds;
    int columnCount = 0;
    long long rows = 0;
    bool begun = false;
    long long replaced = 0;
    std::string scratch;
    int keyColumn = -1;
    std::vector<std::string> references;
};
