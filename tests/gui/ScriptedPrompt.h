#pragma once
#include <deque>
#include <string>
#include <vector>

#include "UserPrompt.h"

// Answers the main window's questions and dialogs from a script, and records
// what it was asked and shown.
class CScriptedPrompt : public CUserPrompt {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<FileDialog_t> dialogs;
    std::deque<bool> answers;          // for AskYesNo; empty: "No"
    std::deque<std::string> files;     // for the file and folder dialogs; empty: cancel
    std::deque<std::string> texts;     // for AskText; empty: cancel
    std::deque<int> filters;           // the filter picked in a save dialog; empty: the first

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& caption, const std::string& text) override
    {
        questions.push_back(caption + "|" + text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ChooseOpenFile(const FileDialog_t& dialog, std::string& path) override { return Choose(dialog, path); }
    bool ChooseSaveFile(const FileDialog_t& dialog, std::string& path) override { return Choose(dialog, path); }
    bool ChooseFolder(const FileDialog_t& dialog, std::string& path) override { return Choose(dialog, path); }
    bool AskText(const std::string& caption, const std::string& message, std::string& text) override
    {
        questions.push_back(caption + "|" + message + "|" + text);
        if (texts.empty())
            return false;
        text = texts.front();
        texts.pop_front();
        return true;
    }
    bool ChooseSaveFileAndFilter(const FileDialog_t& dialog, std::string& path, int& filter) override
    {
        filter = 0;
        if (!filters.empty()) {
            filter = filters.front();
            filters.pop_front();
        }
        return Choose(dialog, path);
    }

private:
    bool Choose(const FileDialog_t& dialog, std::string& path)
    {
        dialogs.push_back(dialog);
        if (files.empty())
            return false;
        path = files.front();
        files.pop_front();
        return true;
    }
};
