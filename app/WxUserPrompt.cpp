#include "WxUserPrompt.h"

#include <wx/utils.h>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "WxText.h"

CWxUserPrompt::CWxUserPrompt(wxWindow* parent) : parent(parent) {}

CWxUserPrompt::~CWxUserPrompt() = default;

void CWxUserPrompt::ShowMessage(const std::string& text)
{
    wxMessageBox(WxText::ToWx(text), wxT("Message"), wxOK | wxCENTRE);
}

void CWxUserPrompt::ShowStatus(const std::string& text)
{
    wxFrame* frame = wxDynamicCast(parent, wxFrame);
    if (frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(WxText::ToWx(text), 0);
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

namespace {

// "*.mpq" -> "*.[mM][pP][qQ]"; a pattern that already holds a bracket
// expression is left to itself.
std::string AnyCase(const std::string& pattern)
{
    if (pattern.find('[') != std::string::npos)
        return pattern;
    std::string folded;
    for (const char c : pattern) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (lower != upper && static_cast<unsigned char>(c) < 0x80)
            folded += std::string("[") + lower + upper + "]";
        else
            folded += c;
    }
    return folded;
}

std::string AnyCasePatterns(const std::string& patterns)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = patterns.find(';', start);
        const std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string extra = pattern == "*.*" ? "*" : AnyCase(pattern);
        out += pattern;
        if (extra != pattern)
            out += ";" + extra;
        if (end == std::string::npos)
            return out;
        out += ";";
        start = end + 1;
    }
}

} // namespace

std::string CWxUserPrompt::ToolkitWildcard(const std::string& wildcard)
{
    // "Label|patterns|Label|patterns": only every second field holds patterns.
    std::string out;
    size_t start = 0;
    for (int field = 0;; ++field) {
        const size_t end = wildcard.find('|', start);
        const std::string text = wildcard.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += field % 2 == 1 ? AnyCasePatterns(text) : text;
        if (end == std::string::npos)
            return out;
        out += "|";
        start = end + 1;
    }
}

bool CWxUserPrompt::ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter)
{
    return ChooseFile(dialog, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path, &filter);
}

bool CWxUserPrompt::ChooseFile(const FileDialog_t& shape, long style, std::string& path, int* filter)
{
    wxFileDialog dialog(parent, WxText::ToWx(shape.message), WxText::ToWx(shape.folder), WxText::ToWx(shape.defaultFile),
                        WxText::ToWx(ToolkitWildcard(shape.wildcard)), style, wxDefaultPosition, wxDefaultSize,
                        wxT("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = WxText::FromWx(dialog.GetPath());
    if (filter)
        *filter = dialog.GetFilterIndex();
    return true;
}

bool CWxUserPrompt::ChooseFolder(const FileDialog_t& shape, std::string& path)
{
    // Never an empty start: GTK would open on its "Recent" list.
    std::string start = shape.defaultFile.empty() ? shape.folder : shape.defaultFile;
    if (start.empty())
        start = WxText::FromWx(wxGetHomeDir());
    wxDirDialog dialog(parent, WxText::ToWx(shape.message), WxText::ToWx(start),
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

void CWxUserPrompt::BeginProgress(const std::string& title, size_t total)
{
    progressTotal = static_cast<int>(std::min<size_t>(std::max<size_t>(total, 1), INT_MAX));
    progress.reset(new wxProgressDialog(WxText::ToWx(title), wxEmptyString, progressTotal, parent,
                                        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME |
                                            wxPD_SMOOTH));
    sinceProgress.Start(ProgressIntervalMs);   // the first step shows at once
}

bool CWxUserPrompt::StepProgress(size_t done, const std::string& text)
{
    if (!progress)
        return true;
    // Each update runs the event loop; a few a second show the same and
    // still answer "Cancel" at once.
    if (sinceProgress.Time() < ProgressIntervalMs)
        return true;
    sinceProgress.Start();
    const int value = static_cast<int>(std::min<size_t>(done, static_cast<size_t>(progressTotal)));
    // The last step's value would close the dialog before the summary.
    return progress->Update(std::min(value, progressTotal - 1), WxText::ToWx(text));
}

void CWxUserPrompt::EndProgress()
{
    progress.reset();
}
