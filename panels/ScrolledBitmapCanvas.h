#pragma once
#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <string>

#include "NotebookBLPPanel.h"

class wxMenu;

// The texture page's image area: draws one bitmap at the virtual origin and
// saves it as PNG from its context menu.
class CNotebookBLPPanel::CScrolledBitmapCanvas : public wxScrolledWindow {
public:
    CScrolledBitmapCanvas(CNotebookBLPPanel* owner, wxWindowID id, const wxPoint& pos);
    ~CScrolledBitmapCanvas() override;

    // Loads the PNG at path (remembered even when the load fails) and gives
    // its size; -1 leaves no picture. The path is the program's 8-bit local
    // path, used as it is.
    int LoadBitmap(const std::string& path, wxSize& size);
    // Writes the picture as PNG to the 8-bit local path; -1 when there is no
    // picture or the file cannot be written.
    int SaveBitmap(const std::string& path) const;
    // Drops the picture, so nothing is shown and nothing can be saved.
    void Clear();

    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSaveTo(wxCommandEvent& event);

    // The pop-up menu of the canvas; the caller owns it.
    static wxMenu* CreateContextMenu();

    // For tests.
    const wxBitmap& Bitmap() const { return bitmap; }
    const wxString& Path() const { return path; }

private:
    CNotebookBLPPanel* owner;
    wxString path;
    wxBitmap bitmap;

    wxDECLARE_EVENT_TABLE();
};
