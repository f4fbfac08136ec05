#include "TextTree.h"

void CTextTree::DeleteAllItems()
{
    nodes.clear();
}

TreeItem CTextTree::AddRoot(const std::string& text)
{
    nodes.clear();
    nodes.push_back(Node{text, {}});
    return 1;
}

TreeItem CTextTree::AppendItem(TreeItem parent, const std::string& text)
{
    if (parent == 0 || parent > nodes.size())
        return 0;
    nodes.push_back(Node{text, {}});
    const TreeItem item = nodes.size();
    nodes[parent - 1].children.push_back(item);
    return item;
}

std::string CTextTree::GetItemText(TreeItem item) const
{
    return (item == 0 || item > nodes.size()) ? std::string() : nodes[item - 1].text;
}

void CTextTree::SetItemText(TreeItem item, const std::string& text)
{
    if (item != 0 && item <= nodes.size())
        nodes[item - 1].text = text;
}

std::vector<TreeItem> CTextTree::Children(TreeItem item) const
{
    return (item == 0 || item > nodes.size()) ? std::vector<TreeItem>() : nodes[item - 1].children;
}

void CTextTree::Print(std::ostream& out) const
{
    if (nodes.empty())
        return;
    // Explicit stack: archive paths can nest deeply. Lines go out in large
    // blocks: a tree may hold a million items.
    std::vector<std::pair<TreeItem, size_t>> stack{{1, 0}};
    std::string block;
    const size_t BlockSize = 1 << 16;
    block.reserve(BlockSize);
    while (!stack.empty()) {
        const auto [item, depth] = stack.back();
        stack.pop_back();
        const Node& node = nodes[item - 1];
        block.append(depth * 2, ' ').append(node.text).push_back('\n');
        if (block.size() >= BlockSize) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.emplace_back(*child, depth + 1);
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}
