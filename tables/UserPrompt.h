#pragma once
#include <string>

// Everything that talks to the user goes through this: message boxes, the
// one yes/no question and the file dialogs. The main window owns the real
// one; tests script the answers; the command-line companion prints.
class CUserPrompt {
public:
    struct FileDialog_t {
        std::string message;      // the dialog's title text
        std::string defaultFile;
        std::string wildcard;     // "Label (*.x)|*.x|All Files (*.*)|*.*"
    };

    virtual ~CUserPrompt() = default;

    // A box titled "Message" with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A yes/no question; true only for "Yes".
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // File dialogs; false when the user cancels. Paths are 8-bit local paths.
    virtual bool ChooseOpenFile(const FileDialog_t& dialog, std::string& path) = 0;
    virtual bool ChooseSaveFile(const FileDialog_t& dialog, std::string& path) = 0;
};
