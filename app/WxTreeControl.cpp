#include "WxTreeControl.h"

#include <wx/treectrl.h>

#include "WxText.h"

namespace {
const long RepaintIntervalMs = 200;
}

TreeItem CWxTreeControl::ToItem(const wxTreeItemId& id)
{
    return reinterpret_cast<TreeItem>(id.GetID());
}

wxTreeItemId CWxTreeControl::ToId(TreeItem item)
{
    return wxTreeItemId(reinterpret_cast<void*>(item));
}

void CWxTreeControl::DeleteAllItems()
{
    tree->DeleteAllItems();
    pendingLabels.clear();
    root = 0;
    rootText.clear();
}

TreeItem CWxTreeControl::AddRoot(const std::string& text)
{
    root = ToItem(tree->AddRoot(WxText::ToWx(text)));
    rootText = text;
    sinceRepaint.Start();
    return root;
}

TreeItem CWxTreeControl::AppendItem(TreeItem parent, const std::string& text)
{
    return ToItem(tree->AppendItem(ToId(parent), WxText::ToWx(text)));
}

std::string CWxTreeControl::GetItemText(TreeItem item) const
{
    // The root holds the archive path as given: keep its bytes exactly.
    if (item == root)
        return rootText;
    const auto pending = pendingLabels.find(item);
    if (pending != pendingLabels.end())
        return pending->second;
    return WxText::FromWx(tree->GetItemText(ToId(item)));
}

void CWxTreeControl::SetItemText(TreeItem item, const std::string& text)
{
    if (item == root)
        rootText = text;
    pendingLabels[item] = text;
}

void CWxTreeControl::Expand(TreeItem item)
{
    Flush();
    tree->Expand(ToId(item));
}

void CWxTreeControl::MarkHasChildren(TreeItem item)
{
    tree->SetItemHasChildren(ToId(item), true);
}

void CWxTreeControl::Update()
{
    if (sinceRepaint.Time() < RepaintIntervalMs)
        return;
    Flush();
    tree->Update();
    sinceRepaint.Start();
}

void CWxTreeControl::Flush()
{
    for (const auto& label : pendingLabels)
        tree->SetItemText(ToId(label.first), WxText::ToWx(label.second));
    pendingLabels.clear();
}
