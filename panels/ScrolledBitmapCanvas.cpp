#include "ScrolledBitmapCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "UserPrompt.h"
#include "WxText.h"

wxBEGIN_EVENT_TABLE(CNotebookBLPPanel::CScrolledBitmapCanvas, wxScrolledWindow)
    EVT_PAINT(CNotebookBLPPanel::CScrolledBitmapCanvas::OnPaint)
    EVT_CONTEXT_MENU(CNotebookBLPPanel::CScrolledBitmapCanvas::OnContextMenu)
    EVT_MENU(CNotebookBLPPanel::ID_SAVE_TO, CNotebookBLPPanel::CScrolledBitmapCanvas::OnSaveTo)
wxEND_EVENT_TABLE()

CNotebookBLPPanel::CScrolledBitmapCanvas::CScrolledBitmapCanvas(CNotebookBLPPanel* owner, wxWindowID id,
                                                                const wxPoint& pos)
    : wxScrolledWindow(owner, id, pos, wxDefaultSize, wxHSCROLL | wxVSCROLL), owner(owner)
{
}

CNotebookBLPPanel::CScrolledBitmapCanvas::~CScrolledBitmapCanvas() = default;

int CNotebookBLPPanel::CScrolledBitmapCanvas::LoadBitmap(const wxString& newPath, wxSize& size)
{
    path = newPath;
    bitmap = wxBitmap();
    Refresh();
    if (!wxFileExists(newPath))
        return -1;
    wxImage image;
    {
        // A file that is no PNG is a result here, not a toolkit error box.
        wxLogNull quiet;
        if (!image.LoadFile(newPath, wxBITMAP_TYPE_PNG) || !image.IsOk())
            return -1;
    }
    bitmap = wxBitmap(image);
    if (!bitmap.IsOk()) {
        bitmap = wxBitmap();
        return -1;
    }
    size = wxSize(bitmap.GetWidth(), bitmap.GetHeight());
    return 0;
}

void CNotebookBLPPanel::CScrolledBitmapCanvas::Clear()
{
    path.clear();
    bitmap = wxBitmap();
    Refresh();
}

void CNotebookBLPPanel::CScrolledBitmapCanvas::OnPaint(wxPaintEvent& event)
{
    if (bitmap.IsOk()) {
        wxPaintDC dc(this);
        DoPrepareDC(dc);
        dc.DrawBitmap(bitmap, 0, 0, false);
    }
    event.Skip();
}

wxMenu* CNotebookBLPPanel::CScrolledBitmapCanvas::CreateContextMenu()
{
    auto* menu = new wxMenu;
    menu->Append(CNotebookBLPPanel::ID_SAVE_TO, wxT("&Save To.."), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

void CNotebookBLPPanel::CScrolledBitmapCanvas::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint at = event.GetPosition();
    // From the keyboard there is no position: the menu opens at the mouse.
    if (at != wxDefaultPosition)
        at = ScreenToClient(at);
    wxMenu* menu = CreateContextMenu();
    PopupMenu(menu, at);
    delete menu;
    event.Skip();
}

void CNotebookBLPPanel::CScrolledBitmapCanvas::OnSaveTo(wxCommandEvent& event)
{
    CUserPrompt* prompt = owner->Prompt();
    if (prompt != nullptr) {
        CUserPrompt::FileDialog_t dialog;
        dialog.message = "Save PNG file...";
        dialog.defaultFile = WxText::FromWx(WxText::AfterLastSeparator(path));
        dialog.wildcard = "PNG Files (*.png)|*.png";
        std::string chosen;
        if (prompt->ChooseSaveFile(dialog, chosen)) {
            bool saved = false;
            if (bitmap.IsOk()) {
                wxLogNull quiet;
                saved = bitmap.ConvertToImage().SaveFile(WxText::ToWx(chosen), wxBITMAP_TYPE_PNG);
            }
            if (!saved)
                prompt->ShowMessage("Save PNG file failed.");
        }
    }
    event.Skip();
}
