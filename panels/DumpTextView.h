#pragma once
#include <string>
#include <vector>

#include <wx/vscroll.h>

class wxDC;

// A read-only, fixed-pitch view of a long text that draws only the lines in
// sight. A dump runs to about five times the size of the file; a general
// text control lays all of it out at once, which takes seconds for a few
// megabytes, while this view shows the same text at once. Lines can be
// selected with the mouse or the keyboard and copied.
class CDumpTextView : public wxHVScrolledWindow {
public:
    CDumpTextView(wxWindow* parent, wxWindowID id);

    void SetText(std::string text);
    void Clear() { SetText(std::string()); }
    const std::string& Text() const { return text; }
    size_t LineCount() const { return lineStarts.size(); }
    // First line in view.
    size_t FirstVisibleLine() const { return GetVisibleRowsBegin(); }
    void ScrollToStart();
    bool SetFont(const wxFont& font) override;

    // Draws the lines in view, every character in a cell of its own; the
    // paint handler draws into the window, tests into a bitmap.
    void PaintLines(wxDC& dc);
    // The size of one character's cell.
    wxSize CellSize() const { return wxSize(charWidth, lineHeight); }

    // Copies the selected lines (all lines when none is selected) to the clipboard.
    void CopySelection();
    void SelectAll();
    std::string SelectedText() const;

private:
    wxCoord OnGetRowHeight(size_t row) const override { return lineHeight; }
    wxCoord OnGetColumnWidth(size_t column) const override { return charWidth; }

    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    void Measure();
    void DrawPicture(wxDC& dc, int x, int y) const;
    size_t LineAt(int y) const;
    std::string Line(size_t index) const;
    void Select(size_t anchor, size_t end);

    std::string text;
    std::vector<size_t> lineStarts;
    size_t widest = 0;
    wxCoord lineHeight = 14;
    wxCoord charWidth = 8;
    bool plainRunsFit = false;
    // Selected lines, from anchor to end in either order; none while anchor is npos.
    size_t anchor = std::string::npos;
    size_t selectionEnd = std::string::npos;
    bool dragging = false;
};
