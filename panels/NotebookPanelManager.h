#pragma once
#include <map>

#include "NotebookPanel.h"

class wxBookCtrlBase;
class wxWindow;
class CUserPrompt;

// Creates the viewer pages on first use, in first-use order, and hands them out.
class CNotebookPanelManager {
public:
    struct PanelData_t {
        int index = -1;
        CNotebookPanel* panel = nullptr;
    };

    CNotebookPanelManager() = default;
    virtual ~CNotebookPanelManager() = default;

    // Makes the page of a kind; the window's table of pages gives it.
    using PageMaker = CNotebookPanel* (*)(PanelType type, wxWindow* parent);

    int SetNotebook(wxBookCtrlBase* book);
    void SetPageMaker(PageMaker maker) { makePage = maker; }
    void SetPrompt(CUserPrompt* userPrompt) { prompt = userPrompt; }

    CNotebookPanel* ShowPanel(PanelType type, bool select);
    CNotebookPanel* GetPanel(PanelType type) const;

private:

    wxBookCtrlBase* notebook = nullptr;
    std::map<PanelType, PanelData_t> panels;
    CUserPrompt* prompt = nullptr;
    PageMaker makePage = nullptr;
};
