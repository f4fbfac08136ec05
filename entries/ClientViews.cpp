#include "ClientViews.h"

#include <filesystem>

#include "VellumObject.h"

std::shared_ptr<CEntrySource> CClientViews::OpenMerged(const std::string& folder)
{
    std::error_code code;
    CVellumObject client;
    if (!std::filesystem::is_directory(folder, code) || client.Open(folder) != 0)
        return nullptr;
    return client.EntrySource();   // stays readable after the object closes
}

void CClientViews::Prepare(const std::string& wanted)
{
    if (view.valid() && wanted == folder)
        return;
    folder = wanted;
    view = std::async(std::launch::async, opener, wanted).share();
}

bool CClientViews::Ready(const std::string& wanted, std::chrono::milliseconds wait)
{
    Prepare(wanted);
    return view.wait_for(wait) == std::future_status::ready;
}

std::shared_ptr<CEntrySource> CClientViews::Get(const std::string& wanted)
{
    Prepare(wanted);
    return view.get();
}
