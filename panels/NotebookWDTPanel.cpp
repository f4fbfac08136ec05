#include "NotebookWDTPanel.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/generic/statbmpg.h>
#include <wx/stattext.h>

#include "WxText.h"

namespace {

const int Side = 64 * CNotebookWDTPanel::TileSide;

} // namespace

CNotebookWDTPanel::CNotebookWDTPanel(wxWindow* parent) : CNotebookPanel(parent, KindPage("map index"), KindTitle("map index"), 0)
{
}

CNotebookWDTPanel::~CNotebookWDTPanel() = default;

int CNotebookWDTPanel::CreateControls()
{
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    statusLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // The generic control: a window of its own, so it gets the clicks on every platform.
    picture = new wxGenericStaticBitmap(this, wxID_ANY, wxBitmap(wxImage(Side, Side)));
    picture->Bind(wxEVT_LEFT_DOWN, &CNotebookWDTPanel::OnClick, this);
    picture->SetToolTip(wxT("Click a tile to open it"));
    return 0;
}

int CNotebookWDTPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(picture, 0, wxALL, 4);
    top->Add(nameLabel, 0, wxEXPAND | wxALL, 2);
    top->Add(statusLabel, 0, wxEXPAND | wxALL, 2);
    SetSizer(top);
    Layout();
    return 0;
}

void CNotebookWDTPanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

wxString CNotebookWDTPanel::StatusText() const
{
    return statusLabel->GetLabelText();
}

void CNotebookWDTPanel::ShowMapIndex(const std::string& mapName, const std::array<bool, 64 * 64>& existing,
                                     const std::string& status, std::function<void(int x, int y)> open)
{
    tiles = existing;
    openTile = std::move(open);
    // Tile X runs to the right, tile Y down, as the tiles' names count them;
    // a thin dark edge keeps neighbouring tiles apart.
    wxImage image(Side, Side);
    unsigned char* rgb = image.GetData();
    for (int py = 0; py < Side; ++py)
        for (int px = 0; px < Side; ++px) {
            const int x = px / TileSide, y = py / TileSide;
            const bool edge = px % TileSide == TileSide - 1 || py % TileSide == TileSide - 1;
            const bool there = tiles[static_cast<size_t>(y) * 64 + x];
            unsigned char* pixel = rgb + (static_cast<size_t>(py) * Side + px) * 3;
            pixel[0] = there ? (edge ? 40 : 92) : 24;
            pixel[1] = there ? (edge ? 90 : 170) : 26;
            pixel[2] = there ? (edge ? 40 : 80) : 30;
        }
    picture->SetBitmap(wxBitmap(image));
    statusLabel->SetLabelText(WxText::ToWx(mapName + ": " + status));
    Layout();
}

bool CNotebookWDTPanel::ClickAt(const wxPoint& point)
{
    if (point.x < 0 || point.y < 0 || point.x >= Side || point.y >= Side)
        return false;
    const int x = point.x / TileSide, y = point.y / TileSide;
    if (!tiles[static_cast<size_t>(y) * 64 + x] || !openTile)
        return false;
    openTile(x, y);
    return true;
}

void CNotebookWDTPanel::OnClick(wxMouseEvent& event)
{
    ClickAt(event.GetPosition());
    event.Skip();
}
