#include "AnimationNames.h"

#include "ClientTable.h"
#include "StandardAnimationNames.h"

#include <algorithm>
#include <numeric>

const char* const CAnimationNames::TableEntry = "DBFilesClient\\AnimationData.dbc";

CAnimationNames::CAnimationNames() = default;

void CAnimationNames::UseStandard(const DBD::Build_t& build)
{
    table.clear();
    source = !build.IsSet() || StandardAnimationNames::Builds().Contains(build) ? AN_STANDARD : AN_NONE;
}

int CAnimationNames::Load(CEntrySource& entries, const LayoutSettings_t& settings, std::string& error)
{
    UseStandard(settings.build);
    CClientTable data;
    const int loaded = data.Load(entries, TableEntry, settings, error);
    if (loaded == CClientTable::CT_MISSING) {
        error.clear();
        return 0;
    }
    std::vector<int> columns;
    if (loaded != CClientTable::CT_OK)
        return -1;
    if (data.Columns({"ID", "Name"}, columns, error) != 0) {
        error = std::string(TableEntry) + ": " + error;
        return -1;
    }
    std::map<uint32_t, std::string> read;
    for (int64_t row = 0; row < data.Rows(); ++row) {
        std::string_view name;
        if (!data.String(row, columns[1], name)) {
            error = std::string(TableEntry) + ", record " + std::to_string(row + 1) +
                    ": the name lies outside the string block";
            return -1;
        }
        read.emplace(data.Uint(row, columns[0]), std::string(name));
    }
    table = std::move(read);
    source = AN_TABLE;
    return 0;
}

std::string CAnimationNames::Name(uint32_t id) const
{
    if (source == AN_TABLE) {
        const auto found = table.find(id);
        if (found != table.end() && !found->second.empty())
            return found->second;
    } else if (source == AN_STANDARD) {
        if (const char* name = StandardAnimationNames::Name(id))
            return name;
    }
    return "Anim" + std::to_string(id);
}

std::vector<std::string> CAnimationNames::Names(const std::vector<Sequence_t>& sequences) const
{
    // Variations are numbered in variation order; equal ones keep list order.
    std::vector<size_t> order(sequences.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sequences[a].id != sequences[b].id ? sequences[a].id < sequences[b].id
                                                  : sequences[a].variation < sequences[b].variation;
    });
    std::vector<std::string> names(sequences.size());
    std::map<uint32_t, unsigned> seen;
    for (size_t index : order) {
        const unsigned number = ++seen[sequences[index].id];
        names[index] = Name(sequences[index].id) + (number == 1 ? std::string() : " " + std::to_string(number));
    }
    return names;
}
