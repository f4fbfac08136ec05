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

void AppendJsonString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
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
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Well-formed UTF-8 passes as it is; any other byte is taken as
            // Latin-1, so the file stays valid UTF-8 whatever the table held.
            size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
            bool valid = length != 0 && i + length <= size;
            for (size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (valid && length == 3) {
                const unsigned char d = static_cast<unsigned char>(text[i + 1]);
                valid = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);   // overlong, surrogates
            }
            if (valid && length == 4) {
                const unsigned char d = static_cast<unsigned char>(text[i + 1]);
                valid = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
            }
            if (valid) {
                out.append(text.data() + i, length);
                i += length - 1;
            } else {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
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
            GridText::AppendCell(out, titles[static_cast<size_t>(c)], c == columnCount - 1, format);
        break;
    case GridText::Format::Json:
        for (const std::string& name : UniqueNames(titles)) {
            std::string key;
            AppendJsonString(key, name);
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
            AppendSqlName(out, names[static_cast<size_t>(c)]);
            const GridText::Kind kind = kinds[static_cast<size_t>(c)];
            out += kind == GridText::Kind::Integer ? " INTEGER" : kind == GridText::Kind::Real ? " REAL" : " TEXT";
        }
        out += "\n);\nBEGIN TRANSACTION;\n";
        break;
    }
    }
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
    } else if (json) {
        AppendJsonString(out, text);
    } else {
        AppendSqlString(out, text);
    }
}

void CGridExport::Cell(std::string& out, int column, std::string_view text)
{
    if (column < 0 || column >= columnCount)
        return;
    switch (format) {
    case GridText::Format::Saved:
    case GridText::Format::Csv:
        GridText::AppendCell(out, text, column == columnCount - 1, format);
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
