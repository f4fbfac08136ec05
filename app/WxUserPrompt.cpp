#include "WxUserPrompt.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "WxText.h"

void CWxUserPrompt::ShowMessage(const std::string& text)
{
    wxMessageBox(WxText::ToWx(text), wxT("Message"), wxOK | wxCENTRE);
}

bool CWxUserPrompt::AskYesNo(const std::string& caption, const std::string& text)
{
    wxMessageDialog dialog(parent, WxText::ToWx(text), WxText::ToWx(caption),
                           wxYES_NO | wxCENTRE | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}

bool CWxUserPrompt::ChooseOpenFile(const FileDialog_t& dialog, std::string& path)
{
    return ChooseFile(dialog, wxFD_OPEN | wxFD_FILE_MUST_EXIST, path);
}

bool CWxUserPrompt::ChooseSaveFile(const FileDialog_t& dialog, std::string& path)
{
    return ChooseFile(dialog, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path);
}

bool CWxUserPrompt::ChooseFile(const FileDialog_t& shape, long style, std::string& path)
{
    wxFileDialog dialog(parent, WxText::ToWx(shape.message), wxEmptyString, WxText::ToWx(shape.defaultFile),
                        WxText::ToWx(shape.wildcard), style, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = WxText::FromWx(dialog.GetPath());
    return true;
}
