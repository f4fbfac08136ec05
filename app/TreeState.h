#pragma once
#include <wx/string.h>

#include <vector>

class wxTreeCtrl;

// What of a tree the user has opened up: its expanded folders and its
// selected item, each by the labels on its way down from the root (a count
// such as "(12)" left out, as a filter changes it). A Reload notes it, fills
// the tree anew, and brings back whatever of it the new tree still has.
class CTreeState {
public:
    void Remember(const wxTreeCtrl& tree);
    // Expands the items with the remembered paths and selects the remembered
    // one where the filled tree has them; true when the selection came back.
    bool Restore(wxTreeCtrl& tree) const;

private:
    using Path_t = std::vector<wxString>;
    static wxString Key(const wxString& label);

    std::vector<Path_t> expanded;   // parents before their children
    Path_t selected;
    bool hasSelection = false;
};
