#include "ChainedEntrySource.h"

CChainedEntrySource::CChainedEntrySource(std::vector<std::shared_ptr<CEntrySource>> given)
{
    for (std::shared_ptr<CEntrySource>& source : given) {
        if (source)
            sources.push_back(std::move(source));
    }
}

TResult<CEntrySource::Bytes_t> CChainedEntrySource::ReadAtMost(const std::string& name, uint64_t maxSize)
{
    // The first source holding the entry answers, also when it cannot read it:
    // a broken entry is not hidden behind another source's copy.
    for (const std::shared_ptr<CEntrySource>& source : sources) {
        if (source->Exists(name))
            return source->ReadAtMost(name, maxSize);
    }
    return TResult<Bytes_t>::Fail("no " + name + " in " + Label());
}

bool CChainedEntrySource::Exists(const std::string& name)
{
    for (const std::shared_ptr<CEntrySource>& source : sources) {
        if (source->Exists(name))
            return true;
    }
    return false;
}

std::string CChainedEntrySource::Label() const
{
    std::string label;
    for (const std::shared_ptr<CEntrySource>& source : sources)
        label += (label.empty() ? "" : " or ") + source->Label();
    return label;
}
