#pragma once
#include <array>
#include <functional>
#include <string>

#include "NotebookPanel.h"
#include "WorldSinks.h"

class wxGenericStaticBitmap;
class wxStaticText;

// The "WDT" page: the map's 64 x 64 tiles as a picture, existing
// tiles lit; a click on one opens that tile.
class CNotebookWDTPanel : public CNotebookPanel, public CMapIndexSink {
public:
    // Pixels per tile in the picture.
    static constexpr int TileSide = 8;

    explicit CNotebookWDTPanel(wxWindow* parent);
    ~CNotebookWDTPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    void ShowMapIndex(const std::string& mapName, const std::array<bool, 64 * 64>& tiles, const std::string& status,
                      std::function<void(int x, int y)> openTile) override;

    // A click at a point of the picture: opens the tile there when it exists;
    // false when none does.
    bool ClickAt(const wxPoint& point);

    // For tests.
    wxGenericStaticBitmap* Picture() const { return picture; }
    wxString StatusText() const;

private:
    void OnClick(wxMouseEvent& event);

    wxStaticText* nameLabel = nullptr;
    wxStaticText* statusLabel = nullptr;
    wxGenericStaticBitmap* picture = nullptr;
    std::array<bool, 64 * 64> tiles{};
    std::function<void(int x, int y)> openTile;
};
