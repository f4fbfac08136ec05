/*
 * Records the open and selected items of a tree as paths of labels and finds them again in a
 * refilled tree. Remember has to run before the old items are deleted and Restore after the new
 * ones are in, since item ids do not outlive their items. Both sides pass labels through Key, so
 * the paths match even when a count has changed.
 */
#include "TreeState.h"

#include <wx/treectrl.h>

#include <utility>

namespace {

// The child of parent whose key is key; an invalid id when there is none.
template <class KeyOf>
wxTreeItemId ChildWithKey(const wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& key, KeyOf keyOf)
{
    // Of several siblings with the same key, the first is taken.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie))
        if (keyOf(tree.GetItemText(child)) == key)
            return child;
    return wxTreeItemId();
}

} // namespace

wxString CTreeState::Key(const wxString& label)
{
    // "Interface(12)" and "Interface(3)" are one node under two filters.
    if (label.empty() || label.Last() != wxT(')'))
        return label;
    // Searches from the right, so just the last bracket counts: "Maps(old)(12)" becomes
    // "Maps(old)".
    const int open = label.Find(wxT('('), true);
    if (open == wxNOT_FOUND)
        return label;
    // Checks the characters between the brackets. "Interface(12)" has digits at 10 and 11 and is
    // cut at 9, while "Maps(old)" stays whole.
    for (size_t i = static_cast<size_t>(open) + 1; i + 1 < label.size(); ++i)
        if (!wxIsdigit(label[i]))
            return label;
    return label.Left(static_cast<size_t>(open));
}

void CTreeState::Remember(const wxTreeCtrl& tree)
{
    expanded.clear();
    selected.clear();
    hasSelection = false;
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk())
        return;
    // Only the expanded parts are walked: a closed folder's children are
    // neither visible nor remembered.
    std::vector<std::pair<wxTreeItemId, Path_t>> pending{{root, Path_t()}};
    while (!pending.empty()) {
        // Moved out before pop_back, which destroys the element.
        auto [item, path] = std::move(pending.back());
        pending.pop_back();
        if (!tree.IsExpanded(item))
            continue;
        // Stored before its children are queued, so Restore opens a parent first; a folder may
        // have no child items until it is opened. The root's own path is empty.
        expanded.push_back(path);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
            if (tree.ItemHasChildren(child) && tree.IsExpanded(child)) {
                Path_t below = path;
                below.push_back(Key(tree.GetItemText(child)));
                pending.emplace_back(child, std::move(below));
            }
    }
    const wxTreeItemId selection = tree.GetSelection();
    if (!selection.IsOk())
        return;
    // Climbs from the item to the root and inserts at the front, so the path reads downwards. A
    // selected root leaves an empty path, which Restore answers with false.
    for (wxTreeItemId item = selection; item.IsOk() && item != root; item = tree.GetItemParent(item))
        selected.insert(selected.begin(), Key(tree.GetItemText(item)));
    hasSelection = true;
}

bool CTreeState::Restore(wxTreeCtrl& tree) const
{
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk())
        return false;
    // Follows a path down from the root and gives an invalid id at the first label that is gone.
    const auto find = [&](const Path_t& path) {
        wxTreeItemId item = root;
        for (size_t i = 0; i < path.size() && item.IsOk(); ++i)
            item = ChildWithKey(tree, item, path[i], Key);
        return item;
    };
    for (const Path_t& path : expanded) {
        const wxTreeItemId item = find(path);
        if (item.IsOk() && tree.ItemHasChildren(item))
            tree.Expand(item);
    }
    if (!hasSelection)
        return false;
    // Looked up after the folders are expanded, as the item may not exist before that.
    const wxTreeItemId item = find(selected);
    if (!item.IsOk() || item == root)
        return false;
    tree.SelectItem(item);
    tree.EnsureVisible(item);
    return true;
}
