#pragma once
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>

#include <filesystem>

#include "MainFrame.h"
#include "RecordingPrompt.h"
#include "TempDir.h"
#include "WxTreeControl.h"

// A main window started in a fresh working directory, with scripted answers.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(work.Path());
        std::filesystem::create_directory("cache");
        frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
        frame->SetPrompt(&prompt);
    }
    void TearDown() override
    {
        frame->SetPrompt(nullptr);
        delete frame;
        std::filesystem::current_path(previous);
    }

    // Sends a command event (menu item or tool) through the frame's event table.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    // Selects or activates the tree item found by its label path from the root.
    wxTreeItemId Find(const std::vector<wxString>& labels)
    {
        wxTreeCtrl* tree = frame->TreeCtrl();
        wxTreeItemId item = tree->GetRootItem();
        for (const wxString& label : labels) {
            // A folder's items are made when it is first opened.
            frame->Session().Tree().Fill(CWxTreeControl::ToItem(item));
            wxTreeItemIdValue cookie;
            wxTreeItemId child = tree->GetFirstChild(item, cookie);
            while (child.IsOk() && tree->GetItemText(child) != label)
                child = tree->GetNextChild(item, cookie);
            if (!child.IsOk())
                return wxTreeItemId();
            item = child;
        }
        return item;
    }
    void Select(const wxTreeItemId& item)
    {
        wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, frame->TreeCtrl(), item);
        event.SetId(CMainFrame::ID_TREE);
        frame->ProcessWindowEvent(event);
    }
    void Activate(const wxTreeItemId& item)
    {
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, frame->TreeCtrl(), item);
        event.SetId(CMainFrame::ID_TREE);
        frame->ProcessWindowEvent(event);
    }
    // Makes page `index` current the way a click on its tool does.
    void ShowPage(int index) { frame->Book()->ChangeSelection(index), PageChanged(); }
    void PageChanged()
    {
        wxBookCtrlEvent event(wxEVT_TOOLBOOK_PAGE_CHANGED, CMainFrame::ID_BOOK, frame->Book()->GetSelection());
        event.SetEventObject(frame->Book());
        frame->ProcessWindowEvent(event);
    }

    CTempDir work;
    std::filesystem::path previous;
    CRecordingPrompt prompt;
    CMainFrame* frame = nullptr;
};
