#pragma once
#include <cstdint>
#include <string>

// Identifier of an item in a tree control; 0 is no item.
using TreeItem = uintptr_t;

// The operations the tree model needs of a tree control. The main window's
// tree control implements it; so does an in-memory tree for printing.
class CTreeControl {
public:
    virtual ~CTreeControl() = default;

    virtual void DeleteAllItems() = 0;
    virtual TreeItem AddRoot(const std::string& text) = 0;
    virtual TreeItem AppendItem(TreeItem parent, const std::string& text) = 0;
    virtual std::string GetItemText(TreeItem item) const = 0;
    virtual void SetItemText(TreeItem item, const std::string& text) = 0;
    virtual void Expand(TreeItem item) = 0;
    // The item shows it can be opened although its children are not made yet.
    virtual void MarkHasChildren(TreeItem item) {}
    // Repaint the control at once (to show progress during a scan).
    virtual void Update() = 0;
};
