#include "DbdDefinition.h"

namespace DBD {

Build_t Layout_t::Newest() const
{
    Build_t newest;
    for (const BuildRange_t& range : builds)
        if (newest < range.last)
            newest = range.last;
    return newest;
}

bool Layout_t::Contains(const Build_t& build) const
{
    for (const BuildRange_t& range : builds)
        if (range.Contains(build))
            return true;
    return false;
}

const Column_t* Definition_t::FindColumn(const std::string& name) const
{
    auto found = columnIndex.find(name);
    return found == columnIndex.end() ? nullptr : &columns[found->second];
}

} // namespace DBD
