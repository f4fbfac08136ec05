#include "GridExport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace {

// Decimal integers SQLite keeps as integers (64 signed bits).
bool FitsInt64(std::string_view text)
{
    if (!CGridExport::IsInteger(text))
        return false;
    const bool negative = text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    const std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    return digits.size() < limit.size() || digits <= limit;
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 with
// invalid set to how many bytes the one replacement character stands for
// (the longest start of a sequence that could still have been valid, at least one byte).
size_t Utf8Sequence(std::string_view text, size_t i, size_t& invalid)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the second byte's range
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;   // overlong forms
        high = c == 0xED ? 0x9F : 0xBF;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    }
    size_t k = 1;
    for (; length != 0 && k < length && i + k < text.size(); ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i + k]);
        if (k == 1 ? (d < low || d > high) : (d & 0xC0) != 0x80)
            break;
    }
    if (length != 0 && k == length)
        return length;
    invalid = k;
    return 0;
}

// The text with U+FFFD for each invalid UTF-8 sequence; replaced counts them.
// Valid text is appended as it is, without a copy.
void AppendValidUtf8(std::string& out, std::string_view text, long long& replaced)
{
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t invalid = 0;
        const size_t length = Utf8Sequence(text, i, invalid);
        if (length != 0) {
            i += length;
            continue;
        }
        out.append(text.data() + start, i - start);
        out += "\xEF\xBF\xBD";
        ++replaced;
        i += invalid;
        start = i;
    }
    out.append(text.data() + start, text.size() - start);
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t invalid = 0;
        const size_t length = Utf8Sequence(text, i, invalid);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void AppendJsonString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20) {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

// A string literal; control characters are joined in with char(), since the
// sqlite3 shell drops a carriage return at the end of an input line.
void AppendSqlString(std::string& out, std::string_view text)
{
    out.push_back('\'');
    bool open = true;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            out += open ? "' || char(" : " || char(";
            out += std::to_string(byte);
            out.push_back(')');
            open = false;
            continue;
        }
        if (!open) {
            out += " || '";
            open = true;
        }
        if (c == '\'')
            out.push_back('\'');
        out.push_back(c);
    }
    if (open)
        out.push_back('\'');
}

void AppendSqlName(std::string& out, std::string_view name)
{
    out.push_back('"');
    for (char c : name) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// A number in the form JSON and SQL both read: digits on both sides of a
// point ("123456." is written by the float cells and read by neither).
std::string PlainNumber(std::string_view text)
{
    std::string number(text);
    const size_t point = number.find('.');
    if (point != std::string::npos && (point + 1 == number.size() || number[point + 1] == 'e' ||
                                       number[point + 1] == 'E'))
        number.insert(point + 1, "0");
    if (!number.empty() && number[0] == '.')
        number.insert(0, "0");
    if (number.size() > 1 && number[0] == '-' && number[1] == '.')
        number.insert(1, "0");
    return number;
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    auto digits = [&]() {
        const size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n && text[i] == '-')
        ++i;
    if (i < n && text[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < n && text[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// Titles as object keys and column names: never empty, never twice.
std::vector<std::string> UniqueNames(const std::vector<std::string>& titles)
{
    std::vector<std::string> names(titles);
    std::unordered_set<std::string_view> used;
    used.reserve(titles.size() * 2);
    bool clash = false;
    for (size_t c = 0; c < names.size(); ++c) {
        if (names[c].empty())
            names[c] = "column_" + std::to_string(c + 1);
        clash = !used.insert(names[c]).second || clash;
    }
    if (!clash)
        return names;
    // Later repeats take the first free "_2", "_3", ... among all titles.
    std::unordered_set<std::string> taken(names.begin(), names.end());
    std::unordered_set<std::string> seen;
    for (std::string& name : names) {
        if (seen.insert(name).second)
            continue;
        for (int n = 2;; ++n) {
            std::string candidate = name + "_" + std::to_string(n);
            if (taken.count(candidate) == 0) {
                taken.insert(candidate);
                seen.insert(candidate);
                name = std::move(candidate);
                break;
            }
        }
    }
    return names;
}

} // namespace

CGridExport::CGridExport(GridText::Format format, const std::string& sqlTable) : format(format), sqlTable(sqlTable) {}

std::string CGridExport::ReplacedNote(long long count)
{
    return std::to_string(count) + (count == 1 ? " invalid UTF-8 sequence" : " invalid UTF-8 sequences") +
           " replaced by U+FFFD";
}

bool CGridExport::IsInteger(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 20 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    // Equal lengths compare as numbers do.
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    return digits.size() < limit.size() || digits <= limit;
}

bool CGridExport::IsReal(std::string_view text)
{
    if (text.empty() || text.size() > 64)
        return false;
    // strtod would also take "inf", "nan", hex and leading blanks: only plain decimals pass.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    const bool signOrDigit = text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9');
    return signOrDigit && end == copy.c_str() + copy.size() && std::isfinite(value);
}

void CGridExport::SetKeys(int column, const std::vector<std::string>& columnReferences)
{
    keyColumn = column;
    references = columnReferences;
}

void CGridExport::Begin(std::string& out, const std::vector<std::string>& titles,
                        const std::vector<GridText::Kind>& columnKinds)
{
    if (begun)
        End(out);
    begun = true;
    rows = 0;
    columnCount = static_cast<int>(titles.size());
    kinds = columnKinds;
    kinds.resize(titles.size(), GridText::Kind::Text);
    keys.clear();
    switch (format) {
    case GridText::Format::Saved:
    case GridText::Format::Csv:
        for (int c = 0; c < columnCount; ++c)
            GridText::AppendCell(out, Valid(titles[static_cast<size_t>(c)]), c == columnCount - 1, format);
        break;
    case GridText::Format::Json:
        for (const std::string& name : UniqueNames(titles)) {
            std::string key;
            AppendJsonString(key, Valid(name));
            keys.push_back(key + ": ");
        }
        out += "[";
        break;
    case GridText::Format::Sql: {
        if (columnCount == 0)
            break;   // a table needs a column
        out += "CREATE TABLE ";
        AppendSqlName(out, sqlTable.empty() ? std::string("table") : sqlTable);
        out += " (";
        const std::vector<std::string> names = UniqueNames(titles);
        for (int c = 0; c < columnCount; ++c) {
            out += c == 0 ? "\n  " : ",\n  ";
            AppendSqlName(out, Valid(names[static_cast<size_t>(c)]));
            const GridText::Kind kind = kinds[static_cast<size_t>(c)];
            out += kind == GridText::Kind::Integer ? " INTEGER" : kind == GridText::Kind::Real ? " REAL" : " TEXT";
            if (c == keyColumn && kind == GridText::Kind::Integer)
                out += " PRIMARY KEY";
            const std::string& reference =
                static_cast<size_t>(c) < references.size() ? references[static_cast<size_t>(c)] : std::string();
            const size_t open = reference.find('(');
            if (open != std::string::npos && reference.back() == ')') {
                out += " REFERENCES ";
                AppendSqlName(out, Valid(reference.substr(0, open)));
                out += "(";
                AppendSqlName(out, Valid(reference.substr(open + 1, reference.size() - open - 2)));
                out += ")";
            }
        }
        out += "\n);\nBEGIN TRANSACTION;\n";
        break;
    }
    }
    keyColumn = -1;
    references.clear();
}

void CGridExport::BeginRow(std::string& out)
{
    ++rows;
    if (format == GridText::Format::Json) {
        out += rows == 1 ? "\n  {" : ",\n  {";
    } else if (format == GridText::Format::Sql && columnCount > 0) {
        out += "INSERT INTO ";
        AppendSqlName(out, sqlTable.empty() ? std::string("table") : sqlTable);
        out += " VALUES (";
    }
}

std::string_view CGridExport::Valid(std::string_view text)
{
    if (format == GridText::Format::Saved || IsValidUtf8(text))
        return text;
    scratch.clear();
    AppendValidUtf8(scratch, text, replaced);
    return scratch;
}

void CGridExport::AppendNumberOrString(std::string& out, int column, std::string_view text)
{
    const GridText::Kind kind = kinds[static_cast<size_t>(column)];
    const bool json = format == GridText::Format::Json;
    // Python reads any integer exactly. SQLite keeps 64 signed bits: larger
    // ones are written as text, which an INTEGER column still turns into a real.
    if (kind == GridText::Kind::Integer && (json ? IsInteger(text) : FitsInt64(text))) {
        out.append(text.data(), text.size());
    } else if (kind == GridText::Kind::Real && IsReal(text) && (!json || IsJsonNumber(PlainNumber(text)))) {
        out += PlainNumber(text);
    } else if (kind != GridText::Kind::Text && (text == "#ERROR" || text == "nan" || text == "-nan" ||
                                                  text == "inf" || text == "-inf")) {
        // A number column holds numbers or nothing: an unreadable cell is no value.
        out += json ? "null" : "NULL";
    } else if (json) {
        AppendJsonString(out, Valid(text));
    } else {
        AppendSqlString(out, Valid(text));
    }
}

void CGridExport::Cell(std::string& out, int column, std::string_view text)
{
    if (column < 0 || column >= columnCount)
        return;
    switch (format) {
    case GridText::Format::Saved:
        GridText::AppendCell(out, text, column == columnCount - 1, format);
        break;
    case GridText::Format::Csv:
        GridText::AppendCell(out, Valid(text), column == columnCount - 1, format);
        break;
    case GridText::Format::Json:
        if (column > 0)
            out += ", ";
        out += keys[static_cast<size_t>(column)];
        AppendNumberOrString(out, column, text);
        break;
    case GridText::Format::Sql:
        if (column > 0)
            out += ", ";
        AppendNumberOrString(out, column, text);
        break;
    }
}

void CGridExport::FloatCell(std::string& out, int column, float value)
{
    if (column < 0 || column >= columnCount)
        return;
    std::string& number = scratch;
    number.clear();
    switch (format) {
    case GridText::Format::Saved:
        GridText::AppendCell(out, GridText::ShownFloat(value), column == columnCount - 1, format);
        break;
    case GridText::Format::Csv:
        GridText::AppendExactFloat(number, value);
        GridText::AppendCell(out, number, column == columnCount - 1, format);
        break;
    case GridText::Format::Json:
    case GridText::Format::Sql:
        if (column > 0)
            out += ", ";
        if (format == GridText::Format::Json)
            out += keys[static_cast<size_t>(column)];
        if (value == 0.0f && std::signbit(value))
            out += "-0.0";   // "-0" would read back as the integer 0
        else if (std::isfinite(value)) {
            const size_t start = out.size();
            GridText::AppendExactFloat(out, value);
            // A float stays a float for JSON readers: "123456" would be an integer.
            if (format == GridText::Format::Json && out.find_first_of(".e", start) == std::string::npos)
                out += ".0";
        }
        else
            out += format == GridText::Format::Json ? "null" : "NULL";
        break;
    }
}

void CGridExport::EndRow(std::string& out)
{
    if (format == GridText::Format::Json)
        out += "}";
    else if (format == GridText::Format::Sql && columnCount > 0)
        out += ");\n";
}

void CGridExport::End(std::string& out)
{
    if (!begun)
        return;
    begun = false;
    if (format == GridText::Format::Json)
        out += rows > 0 ? "\n]\n" : "]\n";
    else if (format == GridText::Format::Sql && columnCount > 0)
        out += "COMMIT;\n";
}
