#pragma once
#include "UserPrompt.h"

// Passes everything on to another prompt, and shows each file or folder
// dialog in the folder last chosen in it (dialogs told apart by their
// titles), remembered between runs through wxConfig.
class CFolderMemoryPrompt : public CUserPrompt {
public:
    static const char* const Group;   // "/Dialogs"

    explicit CFolderMemoryPrompt(CUserPrompt* inner) : inner(inner) {}
    void SetInner(CUserPrompt* prompt) { inner = prompt; }
    CUserPrompt* Inner() const { return inner; }

    void ShowMessage(const std::string& text) override { inner->ShowMessage(text); }
    void ShowStatus(const std::string& text) override { inner->ShowStatus(text); }
    bool AskYesNo(const std::string& caption, const std::string& text) override
    {
        return inner->AskYesNo(caption, text);
    }
    bool ChooseOpenFile(const FileDialog_t& dialog, std::string& path) override;
    bool ChooseSaveFile(const FileDialog_t& dialog, std::string& path) override;
    bool ChooseFolder(const FileDialog_t& dialog, std::string& path) override;
    bool AskText(const std::string& caption, const std::string& message, std::string& text) override
    {
        return inner->AskText(caption, message, text);
    }
    bool ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter) override;
    void BeginProgress(const std::string& title, size_t total) override { inner->BeginProgress(title, total); }
    bool StepProgress(size_t done, const std::string& text) override { return inner->StepProgress(done, text); }
    void EndProgress() override { inner->EndProgress(); }

    // The remembered folder of the dialog with that title, or "".
    static std::string LastFolder(const std::string& dialogTitle);

private:
    FileDialog_t WithFolder(const FileDialog_t& dialog) const;
    void Remember(const FileDialog_t& dialog, const std::string& folder);

    CUserPrompt* inner;
};
