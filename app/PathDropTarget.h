#pragma once
#include <wx/dnd.h>

class CMainFrame;

// An archive or a data folder dropped on the main window opens there; of
// several dropped at once, the first.
class CPathDropTarget : public wxFileDropTarget {
public:
    explicit CPathDropTarget(CMainFrame* frame) : frame(frame) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    CMainFrame* frame;
};
