#pragma once
#include <map>

#include "NotebookPanel.h"

class wxBookCtrlBase;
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

    int SetNotebook(wxBookCtrlBase* book);
    void SetPrompt(CUserPrompt* userPrompt) { prompt = userPrompt; }

    CNotebookPanel* ShowPanel(PanelType type, bool select);
    CNotebookPanel* GetPanel(PanelType type) const;

private:
    CNotebookPanel* CreatePanel(PanelType type) const;

    wxBookCtrlBase* notebook = nullptr;
    std::map<PanelType, PanelData_t> panels;
    CUserPrompt* prompt = nullptr;
};
