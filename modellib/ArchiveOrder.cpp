#include "ArchiveOrder.h"

#include "CheckedArchive.h"

#include <StormLib.h>

CArchiveOrder::CArchiveOrder(std::vector<std::string> archives)
    : paths(std::move(archives)), opened(paths.size()), failed(paths.size(), false)
{
}

CArchiveOrder::~CArchiveOrder() = default;

std::string CArchiveOrder::Winner(const std::string& name)
{
    for (size_t i = paths.size(); i-- > 0;) {
        if (failed[i])
            continue;
        if (!opened[i]) {
            auto archive = std::make_unique<CCheckedArchive>();
            if (!archive->Open(paths[i], false)) {
                failed[i] = true;   // a damaged archive holds nothing to read
                continue;
            }
            opened[i] = std::move(archive);
        }
        const std::vector<ArchiveEntry_t> slots = opened[i]->Entries().Find(name);
        if (slots.empty())
            continue;
        const ArchiveEntry_t* chosen = &slots.front();
        for (const ArchiveEntry_t& slot : slots)
            if (slot.locale == 0) {
                chosen = &slot;
                break;
            }
        return (chosen->flags & MPQ_FILE_DELETE_MARKER) ? std::string() : paths[i];
    }
    return std::string();
}
