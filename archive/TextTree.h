#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "LargePageAllocator.h"
#include "TreeControl.h"

// A tree control held in memory, for printing the tree the main window would
// show and for tests of the tree model.
class CTextTree : public CTreeControl {
public:
    void DeleteAllItems() override;
    TreeItem AddRoot(const std::string& text) override;
    TreeItem AppendItem(TreeItem parent, const std::string& text) override;
    std::string GetItemText(TreeItem item) const override;
    void SetItemText(TreeItem item, const std::string& text) override;
    void Expand(TreeItem item) override {}
    void Update() override { ++updates; }
    // Room for items items, kept across DeleteAllItems.
    void Reserve(size_t items) { nodes.reserve(items); }

    TreeItem Root() const { return nodes.empty() ? 0 : 1; }
    std::vector<TreeItem> Children(TreeItem item) const;
    size_t ItemCount() const { return nodes.size(); }
    int Updates() const { return updates; }

    // Every item depth-first in child order, two spaces of indent per level.
    void Print(std::ostream& out) const;

private:
    struct Node {
        std::string text;
        std::vector<TreeItem> children;
    };
    // Items are 1-based indexes into nodes, so 0 stays "no item".
    std::vector<Node, CLargePageAllocator<Node>> nodes;
    int updates = 0;
};
