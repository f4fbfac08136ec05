#pragma once
#include <unordered_map>

#include <wx/stopwatch.h>

#include "TreeControl.h"

class wxTreeCtrl;

// The tree model's view of the main window's tree control. Repaints asked
// for during a scan are let through a few times a second: enough to show
// progress, without repainting the whole control for every entry. Relabels
// wait for the next repaint too: the control measures a label's text every
// time it is set, and a suffix node is relabelled for every entry.
class CWxTreeControl : public CTreeControl {
public:
    explicit CWxTreeControl(wxTreeCtrl* tree) : tree(tree) {}

    void DeleteAllItems() override;
    TreeItem AddRoot(const std::string& text) override;
    TreeItem AppendItem(TreeItem parent, const std::string& text) override;
    std::string GetItemText(TreeItem item) const override;
    void SetItemText(TreeItem item, const std::string& text) override;
    void Expand(TreeItem item) override;
    void MarkHasChildren(TreeItem item) override;
    void Update() override;

    // Hands every waiting label to the control.
    void Flush();

    static TreeItem ToItem(const class wxTreeItemId& id);
    static class wxTreeItemId ToId(TreeItem item);

private:
    wxTreeCtrl* tree;
    TreeItem root = 0;
    std::string rootText;
    wxStopWatch sinceRepaint;
    std::unordered_map<TreeItem, std::string> pendingLabels;
};
