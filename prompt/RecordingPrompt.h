#pragma once
#include <deque>
#include <string>
#include <vector>

#include "UserPrompt.h"

// A prompt without a window: records every message, question and dialog,
// and answers from a script (no answer left: "No", or a cancelled dialog).
// The command-line companion, the fuzzers and the tests use it.
class CRecordingPrompt : public CUserPrompt {
public:
    std::vector<std::string> messages;
    std::vector<std::string> statuses;         // status bar lines
    std::vector<std::string> questions;        // "caption|text"
    std::vector<FileDialog_t> dialogs;
    std::deque<bool> answers;                  // for AskYesNo
    std::deque<std::string> files;             // for the file and folder dialogs
    std::deque<std::string> texts;             // for AskText
    std::deque<int> filters;                   // the filter picked in a save dialog; empty: the first

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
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
        questions.push_back(caption + "|" + message);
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

    // The first message shown, or "" when none was.
    std::string FirstMessage() const { return messages.empty() ? std::string() : messages.front(); }

    // Progress: each task's title and total, every step's text; the step at
    // which the user cancels (counted from 1 over the prompt's life; 0: never).
    std::vector<std::string> progressTitles;
    std::vector<std::string> progressSteps;
    size_t cancelAtStep = 0;
    bool progressOpen = false;
    void BeginProgress(const std::string& title, size_t total) override
    {
        progressTitles.push_back(title + "|" + std::to_string(total));
        progressOpen = true;
    }
    bool StepProgress(size_t, const std::string& text) override
    {
        progressSteps.push_back(text);
        return cancelAtStep == 0 || progressSteps.size() < cancelAtStep;
    }
    void EndProgress() override { progressOpen = false; }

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
