#pragma once
#include "UserPrompt.h"

// Takes the viewer's messages and answers every question with no.
class CSilentPrompt : public CUserPrompt {
public:
    void ShowMessage(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    bool ChooseOpenFile(const FileDialog_t&, std::string&) override { return false; }
    bool ChooseSaveFile(const FileDialog_t&, std::string&) override { return false; }
    int messages = 0;
};
