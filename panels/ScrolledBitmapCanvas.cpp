/*
 * Holds one decoded PNG, paints it at the current scroll position and saves a copy through a
 * context menu. LoadBitmap replaces the picture and hands its size back to the caller, setting no
 * scroll range itself. The painting and saving code works from the bitmap in memory, so neither
 * needs the source file again; the path serves only to suggest a file name.
 */
#include "ScrolledBitmapCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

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

int CNotebookBLPPanel::CScrolledBitmapCanvas::LoadBitmap(const std::string& newPath, wxSize& size)
{
    path = WxText::ToWx(newPath);
    // The old picture is dropped before anything can fail, so a failed load leaves the canvas
    // blank, with the new path already set and size untouched.
    bitmap = wxBitmap();
    Refresh();
    // Read here rather than by name through the toolkit, whose file-name
    // conversion would miss a cached name that is not valid in the locale.
    std::ifstream in(newPath, std::ios::binary);
    if (!in)
        return -1;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty())
        return -1;
    // The stream reads straight from bytes without copying, so bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    {
        // A file that is no PNG is a result here, not a toolkit error box.
        wxLogNull quiet;
        if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG) || !image.IsOk())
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

int CNotebookBLPPanel::CScrolledBitmapCanvas::SaveBitmap(const std::string& target) const
{
    if (!bitmap.IsOk() || target.empty())
        return -1;
    // The PNG is encoded in memory first, so a failed encoding returns before an existing target
    // is truncated.
    wxMemoryOutputStream encoded;
    {
        wxLogNull quiet;
        if (!bitmap.ConvertToImage().SaveFile(encoded, wxBITMAP_TYPE_PNG))
            return -1;
    }
    std::vector<char> bytes(static_cast<size_t>(encoded.GetLength()));
    encoded.CopyTo(bytes.data(), bytes.size());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        return -1;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; fail() has to be
    // asked after it.
    out.close();
    if (out.fail()) {
        // A cut-off PNG is worse than none.
        std::remove(target.c_str());
        return -1;
    }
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
        // Shifts the origin by the scroll offset, so drawing at 0,0 is right everywhere: scrolled
        // down 100 pixels, the top edge lies at -100.
        DoPrepareDC(dc);
        dc.DrawBitmap(bitmap, 0, 0, false);
    }
    event.Skip();
}

// The caller owns the returned menu.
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
    // PopupMenu returns once the menu is closed and does not take ownership, so the menu is
    // deleted right after. The chosen command comes to this window's event table, which leads to
    // OnSaveTo.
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
        // A cancelled dialog ends the test early, so nothing is saved and no failure is reported.
        if (prompt->ChooseSaveFile(dialog, chosen) && SaveBitmap(chosen) != 0)
            prompt->ShowMessage("Save PNG file failed.");
    }
    event.Skip();
}
