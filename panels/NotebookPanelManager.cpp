#include "NotebookPanelManager.h"

#include <wx/bookctrl.h>


int CNotebookPanelManager::SetNotebook(wxBookCtrlBase* book)
{
    notebook = book;
    return 0;
}

CNotebookPanel* CNotebookPanelManager::ShowPanel(PanelType type, bool select)
{
    if (notebook == nullptr)
        return nullptr;
    auto found = panels.find(type);
    if (found == panels.end()) {
        CNotebookPanel* panel = makePage ? makePage(type, notebook) : nullptr;
        if (panel == nullptr)
            return nullptr;
        panel->SetPrompt(prompt);
        panel->Build();   // a page whose set-up fails is still added
        notebook->AddPage(panel, panel->Title(), false, panel->Image());
        PanelData_t data;
        data.index = static_cast<int>(notebook->GetPageCount()) - 1;
        data.panel = panel;
        found = panels.emplace(type, data).first;
    }
    if (select)
        notebook->SetSelection(static_cast<size_t>(found->second.index));
    return found->second.panel;
}

CNotebookPanel* CNotebookPanelManager::GetPanel(PanelType type) const
{
    if (notebook == nullptr)
        return nullptr;
    auto found = panels.find(type);
    return found == panels.end() ? nullptr : found->second.panel;
}
