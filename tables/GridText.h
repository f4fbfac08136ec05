#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "FieldMap.h"

namespace MPQData {
class CDBCHeader;
class CWDBHeader;
} // namespace MPQData

// The texts the grid pages show and save, shared by the in-memory grid store
// and the streaming writer so that both give the same bytes.
namespace GridText {

enum class Format {
    Saved,   // "Grid Save ...": "," between cells, ";" and a line end after the last
    Csv,     // RFC 4180: quoted where needed, CR LF line ends
    Json,    // an array of objects keyed by column title, numbers as numbers
    Sql,     // CREATE TABLE with column types, then one INSERT per row
};

// What a column holds, for the exports' number forms and for sorting.
enum class Kind {
    Integer,
    Real,
    Text,
};

// The kind of a column a definition's field gives: numbers for the integer,
// byte, amount and float types, text for the others; a column no field
// defines holds integers.
Kind KindOfField(const DBCField::CField* field);

// The format a saved file's name asks for: .csv, .json and .sql (any
// letter case) their own, everything else the "Grid Save ..." text.
Format FormatOfName(const std::string& path);

// A float as the grid shows and "Grid Save ..." writes it: "%#g".
std::string ShownFloat(float value);
// The shortest decimal text that reads back to the same 32-bit float
// ("nan", "inf" and "-inf" for the others).
void AppendExactFloat(std::string& out, float value);

// The save dialog's filters, in this order: the "Grid Save ..." text, CSV, JSON, SQL.
extern const char* const SaveWildcard;
// The format of a file chosen in that dialog: the chosen filter's (0 to 3)
// whatever the name says, and a name without an extension gets the
// filter's; without a filter (-1) the name's, as FormatOfName.
Format FormatOfChoice(std::string& path, int filter);

// The grid's own label of a column nobody titled: A..Z, AA, AB, ...
std::string DefaultColumnLabel(int column);
// The generic DBC column title: Field_0, Field_1, ...
std::string DbcColumnTitle(int column);

// The five header value texts of the DBC and WDB pages (the WDB "Version" stays empty).
void DbcHeaderValues(const MPQData::CDBCHeader& header, std::string values[5]);
void WdbHeaderValues(const MPQData::CWDBHeader& header, std::string values[5]);

// Appends one cell and its separator (or line end after the last cell of a
// line), in the "Grid Save ..." or CSV form.
void AppendCell(std::string& out, std::string_view text, bool last, Format format);

// Appends one cell of tab-separated text (what the grid copies to the
// clipboard): quoted as CSV is where it holds a tab, a quote or a line break.
void AppendTabCell(std::string& out, std::string_view text, bool last);

// The WDB page's "Cache Version" value: empty for a cache file of the
// 20-byte header, which has none.
std::string WdbCacheVersion(const MPQData::CWDBHeader& header);

} // namespace GridText
