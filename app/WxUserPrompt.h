#pragma once
#include <memory>

#include <wx/stopwatch.h>

#include "UserPrompt.h"

class wxProgressDialog;
class wxWindow;

// The real prompt: toolkit message boxes, file and folder dialogs, text entry.
class CWxUserPrompt : public CUserPrompt {
public:
    explicit CWxUserPrompt(wxWindow* parent);
    ~CWxUserPrompt() override;

    void ShowMessage(const std::string& text) override;
    // The first field of the parent frame's status bar.
    void ShowStatus(const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    bool ChooseOpenFile(const FileDialog_t& dialog, std::string& path) override;
    bool ChooseSaveFile(const FileDialog_t& dialog, std::string& path) override;
    bool ChooseFolder(const FileDialog_t& dialog, std::string& path) override;
    bool AskText(const std::string& caption, const std::string& message, std::string& text) override;
    bool ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter) override;
    // A toolkit progress dialog with a "Cancel" button.
    void BeginProgress(const std::string& title, size_t total) override;
    bool StepProgress(size_t done, const std::string& text) override;
    void EndProgress() override;

    // The wildcard as the toolkit's dialog gets it. GTK matches patterns by
    // letter case and "*.*" only names with a dot, so each pattern is
    // followed by one that takes every case ("*.mpq;*.[mM][pP][qQ]") and
    // "*.*" by "*". The labels and the first pattern of each filter, which
    // the toolkit uses to add an extension to a typed name, stay as given.
    static std::string ToolkitWildcard(const std::string& wildcard);

private:
    bool ChooseFile(const FileDialog_t& dialog, long style, std::string& path, int* filter = nullptr);
    wxWindow* parent;
    std::unique_ptr<wxProgressDialog> progress;
    int progressTotal = 1;
    wxStopWatch sinceProgress;
    static const long ProgressIntervalMs = 100;
};
