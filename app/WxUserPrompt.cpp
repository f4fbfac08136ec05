#include "WxUserPrompt.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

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

bool CWxUserPrompt::ChooseFolder(const FileDialog_t& shape, std::string& path)
{
    wxDirDialog dialog(parent, WxText::ToWx(shape.message), WxText::ToWx(shape.defaultFile),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = WxText::FromWx(dialog.GetPath());
    return true;
}

bool CWxUserPrompt::AskText(const std::string& caption, const std::string& message, std::string& text)
{
    wxTextEntryDialog dialog(parent, WxText::ToWx(message), WxText::ToWx(caption), WxText::ToWx(text));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    text = WxText::FromWx(dialog.GetValue());
    return true;
}
