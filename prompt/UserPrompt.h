#pragma once
#include <cstddef>
#include <string>

// Everything that talks to the user goes through this: message boxes, the
// yes/no question, the file and folder dialogs and the one-line text entry. The main window owns the real
// one; tests script the answers; the command-line companion prints.
class CUserPrompt {
public:
    struct FileDialog_t {
        std::string message;      // the dialog's title text
        std::string defaultFile;
        std::string wildcard;     // "Label (*.x)|*.x|All Files (*.*)|*.*"
        std::string folder;       // the folder shown first; empty: the toolkit's choice
    };

    virtual ~CUserPrompt() = default;

    // A box titled "Message" with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A line in the window's status bar: what went wrong or what was done,
    // without stopping the user. A prompt without one drops it.
    virtual void ShowStatus(const std::string& text) {}
    // A yes/no question; true only for "Yes".
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // File dialogs; false when the user cancels. Paths are 8-bit local paths.
    virtual bool ChooseOpenFile(const FileDialog_t& dialog, std::string& path) = 0;
    virtual bool ChooseSaveFile(const FileDialog_t& dialog, std::string& path) = 0;
    // A folder dialog (message and defaultFile, the folder shown first, are
    // used); false when the user cancels. A prompt that cannot ask cancels.
    virtual bool ChooseFolder(const FileDialog_t& dialog, std::string& path) { return false; }
    // A one-line text entry; text comes in as the default and goes out as the
    // answer. False when the user cancels; a prompt that cannot ask cancels.
    virtual bool AskText(const std::string& caption, const std::string& message, std::string& text) { return false; }
    // As ChooseSaveFile, also telling which of the wildcard's filters the
    // user picked (0 for the first; -1 when the prompt cannot tell).
    virtual bool ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter)
    {
        filter = -1;
        return ChooseSaveFile(dialog, path);
    }
    // A progress window over a long task of `total` steps: StepProgress says
    // how many are done and what is at work, and returns false once the user
    // has cancelled. A prompt that cannot show one never cancels.
    virtual void BeginProgress(const std::string& title, size_t total) {}
    virtual bool StepProgress(size_t done, const std::string& text) { return true; }
    virtual void EndProgress() {}
};
