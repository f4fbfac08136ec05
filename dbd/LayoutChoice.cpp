#include "LayoutChoice.h"

#include <set>
#include <vector>

namespace LayoutChoice {

namespace {

using namespace DBD;

std::string ShapeText(int64_t fields, int64_t bytes)
{
    return std::to_string(fields) + " fields in " + std::to_string(bytes) + " bytes";
}

// The version's BUILD items; with locColumns, only those whose localized
// strings have that many columns (a version may span clients of both widths).
std::string BuildsText(const Layout_t& layout, const std::set<int>& locColumns = {})
{
    std::string text;
    for (const BuildRange_t& range : layout.builds) {
        if (!locColumns.empty() && locColumns.count(LocStringColumns(range.first)) == 0 &&
            locColumns.count(LocStringColumns(range.last)) == 0)
            continue;
        text += (text.empty() ? "" : ", ") + range.Text();
    }
    if (text.empty() && !layout.layoutHashes.empty())
        text = "layout " + layout.layoutHashes.front();
    return text;
}

// The localized-string widths the builds of a version can have; for a
// version named by layout hashes only (the newer table formats), one string.
std::set<int> LocWidths(const Layout_t& layout)
{
    std::set<int> widths;
    for (const BuildRange_t& range : layout.builds) {
        widths.insert(LocStringColumns(range.first));
        widths.insert(LocStringColumns(range.last));
    }
    if (widths.empty())
        widths.insert(1);
    return widths;
}

bool Fits(const RecordLayout_t& layout, const FileShape_t& shape)
{
    return layout.FieldCount() == shape.fieldCount && layout.RecordSize() == shape.recordSize;
}

struct Candidate_t {
    const Layout_t* version;
    int locColumns;
    RecordLayout_t layout;
    std::set<int> fittingWidths;   // every localized-string width with which it fits
};

// Versions that could describe a DBC table and fit the file, in file order.
// Versions with layout hashes describe the later table formats, never a DBC.
std::vector<Candidate_t> Fitting(const Definition_t& definition, const FileShape_t& shape)
{
    std::vector<Candidate_t> fitting;
    for (const Layout_t& version : definition.layouts) {
        if (!version.layoutHashes.empty())
            continue;
        Candidate_t candidate{&version, 0, {}, {}};
        for (int width : LocWidths(version)) {
            RecordLayout_t layout;
            std::string error;
            if (Expand(definition, version, width, layout, error) == 0 && Fits(layout, shape)) {
                if (candidate.fittingWidths.empty()) {
                    candidate.locColumns = width;
                    candidate.layout = std::move(layout);
                }
                candidate.fittingWidths.insert(width);
            }
        }
        if (!candidate.fittingWidths.empty())
            fitting.push_back(std::move(candidate));
    }
    return fitting;
}

// "layouts that fit: A, B" (at most a few named) or "no layout fits".
std::string FittingText(const std::vector<Candidate_t>& fitting)
{
    if (fitting.empty())
        return "no layout fits";
    const size_t shown = 4;
    std::string text = fitting.size() == 1 ? "the layout of builds " : "the layouts of builds ";
    for (size_t i = 0; i < fitting.size() && i < shown; ++i)
        text += (i == 0 ? "" : "; ") + BuildsText(*fitting[i].version, fitting[i].fittingWidths);
    if (fitting.size() > shown)
        text += " and " + std::to_string(fitting.size() - shown) + " more";
    return text + (fitting.size() == 1 ? " fits" : " fit");
}

} // namespace

int Expand(const Definition_t& definition, const Layout_t& layout, int locColumns, RecordLayout_t& out,
           std::string& error)
{
    out.fields.clear();
    for (const Entry_t& entry : layout.entries) {
        if (entry.nonInline)
            continue;
        const Column_t* column = definition.FindColumn(entry.name);
        if (column == nullptr) {
            error = "line " + std::to_string(entry.line) + ": column " + entry.name + " is not among the COLUMNS";
            return -1;
        }
        // One element of the entry: its fields with the element's title.
        std::vector<Field_t> element;
        switch (column->type) {
        case CT_INT:
        case CT_UINT: {
            const int bits = entry.bits != 0 ? entry.bits : 32;
            const bool isUnsigned = entry.isUnsigned || column->type == CT_UINT;
            element.push_back({"", isUnsigned ? FK_UINT : FK_INT, bits / 8});
            break;
        }
        case CT_FLOAT:
            element.push_back({"", FK_FLOAT, 4});
            break;
        case CT_STRING:
            element.push_back({"", FK_STRING, 4});
            break;
        case CT_LOCSTRING:
            if (locColumns <= 1) {
                element.push_back({"", FK_STRING, 4});
            } else {
                for (int i = 0; i + 1 < locColumns; ++i)
                    element.push_back({"[" + std::to_string(i) + "]", FK_STRING, 4});
                element.push_back({"_flags", FK_UINT, 4});
            }
            break;
        }
        const int count = entry.arrayLength > 0 ? entry.arrayLength : 1;
        if (static_cast<int64_t>(out.fields.size()) + int64_t(count) * int64_t(element.size()) > MaxFields) {
            error = "line " + std::to_string(entry.line) + ": the layout has more than " +
                    std::to_string(MaxFields) + " fields";
            return -1;
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = entry.arrayLength > 0 ? entry.name + "[" + std::to_string(i) + "]" : entry.name;
            for (const Field_t& part : element) {
                Field_t field{name + part.title, part.kind, part.bytes};
                field.key = entry.id && entry.arrayLength == 0 && element.size() == 1;
                if (!column->foreignTable.empty())
                    field.references = column->foreignTable + "(" + column->foreignColumn + ")";
                out.fields.push_back(field);
            }
        }
    }
    return 0;
}

Choice_t Choose(const Definition_t& definition, const std::string& dbdName, const Build_t& build,
                const FileShape_t& shape)
{
    Choice_t choice;
    const std::string fileShape = ShapeText(shape.fieldCount, shape.recordSize);
    if (build.IsSet()) {
        for (const Layout_t& version : definition.layouts) {
            if (!version.Contains(build))
                continue;
            std::string error;
            if (Expand(definition, version, LocStringColumns(build), choice.layout, error) != 0) {
                choice.note = dbdName + " " + error;
                return choice;
            }
            choice.found = true;
            choice.byBuild = true;
            choice.fits = Fits(choice.layout, shape);
            choice.builds = BuildsText(version);
            if (!choice.fits)
                choice.note = dbdName + ", build " + build.Text() + ": the layout has " +
                              ShapeText(choice.layout.FieldCount(), choice.layout.RecordSize()) + ", the file " +
                              fileShape + "; " + FittingText(Fitting(definition, shape));
            return choice;
        }
    }

    std::vector<Candidate_t> fitting = Fitting(definition, shape);
    const Candidate_t* newest = nullptr;
    for (const Candidate_t& candidate : fitting)
        if (newest == nullptr || newest->version->Newest() < candidate.version->Newest())
            newest = &candidate;
    if (newest == nullptr) {
        choice.note = build.IsSet() ? dbdName + " has no layout for build " + build.Text() + " and none fits the file's " +
                                          fileShape
                                    : dbdName + ": no layout fits the file's " + fileShape;
        return choice;
    }
    choice.found = true;
    choice.fits = true;
    choice.layout = newest->layout;
    choice.builds = BuildsText(*newest->version, newest->fittingWidths);
    if (build.IsSet())
        choice.note = dbdName + " has no layout for build " + build.Text() + "; the layout of builds " +
                      choice.builds + " fits the file";
    return choice;
}

} // namespace LayoutChoice
