#include "FolderMemoryPrompt.h"

#include <wx/utils.h>

#include <wx/config.h>

#include <cctype>
#include <filesystem>

#include "WxText.h"

const char* const CFolderMemoryPrompt::Group = "/Dialogs";

namespace {

// A title as a configuration key: letters and digits kept, the rest "_".
wxString Key(const std::string& title)
{
    std::string key;
    for (const char c : title)
        key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return wxString(CFolderMemoryPrompt::Group) + wxT("/") + WxText::ToWx(key);
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

std::string CFolderMemoryPrompt::LastFolder(const std::string& dialogTitle)
{
    wxConfigBase* config = wxConfigBase::Get();
    wxString folder;
    if (config == nullptr || !config->Read(Key(dialogTitle), &folder))
        return std::string();
    return WxText::FromWx(folder);
}

CUserPrompt::FileDialog_t CFolderMemoryPrompt::WithFolder(const FileDialog_t& dialog) const
{
    FileDialog_t shown = dialog;
    if (shown.folder.empty()) {
        const std::string last = LastFolder(dialog.message);
        std::error_code ec;
        if (!last.empty() && std::filesystem::is_directory(last, ec))
            shown.folder = last;
    }
    return shown;
}

void CFolderMemoryPrompt::Remember(const FileDialog_t& dialog, const std::string& folder)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr || folder.empty())
        return;
    config->Write(Key(dialog.message), WxText::ToWx(folder));
    config->Flush();
}

bool CFolderMemoryPrompt::ChooseOpenFile(const FileDialog_t& dialog, std::string& path)
{
    if (!inner->ChooseOpenFile(WithFolder(dialog), path))
        return false;
    Remember(dialog, FolderOf(path));
    return true;
}

bool CFolderMemoryPrompt::ChooseSaveFile(const FileDialog_t& dialog, std::string& path)
{
    if (!inner->ChooseSaveFile(WithFolder(dialog), path))
        return false;
    Remember(dialog, FolderOf(path));
    return true;
}

bool CFolderMemoryPrompt::ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter)
{
    if (!inner->ChooseSaveFileAndFilter(WithFolder(dialog), path, filter))
        return false;
    Remember(dialog, FolderOf(path));
    return true;
}

bool CFolderMemoryPrompt::ChooseFolder(const FileDialog_t& dialog, std::string& path)
{
    // GTK's folder chooser given no folder opens on its "Recent" list, where
    // a folder cannot be chosen: with nothing remembered it opens at home.
    FileDialog_t shown = WithFolder(dialog);
    if (shown.folder.empty() && shown.defaultFile.empty())
        shown.folder = WxText::FromWx(wxGetHomeDir());
    if (!inner->ChooseFolder(shown, path))
        return false;
    Remember(dialog, path);
    return true;
}
