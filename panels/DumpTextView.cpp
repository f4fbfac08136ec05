#include "DumpTextView.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

namespace {
enum { ID_COPY = wxID_COPY, ID_SELECT_ALL = wxID_SELECTALL };

bool IsPlain(char c)
{
    return c >= 0x20 && c < 0x7F;
}
} // namespace

CDumpTextView::CDumpTextView(wxWindow* parent, wxWindowID id)
    : wxHVScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER | wxWANTS_CHARS)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &CDumpTextView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDumpTextView::OnMouseDown, this);
    Bind(wxEVT_MOTION, &CDumpTextView::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CDumpTextView::OnMouseUp, this);
    Bind(wxEVT_KEY_DOWN, &CDumpTextView::OnKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CDumpTextView::OnContextMenu, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopySelection(); }, ID_COPY);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SelectAll(); }, ID_SELECT_ALL);
    Measure();
    SetRowColumnCount(0, 0);
}

bool CDumpTextView::SetFont(const wxFont& font)
{
    const bool changed = wxHVScrolledWindow::SetFont(font);
    Measure();
    SetRowColumnCount(lineStarts.size(), widest);
    Refresh();
    return changed;
}

void CDumpTextView::Measure()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(wxT("0123456789ABCDEF"), &width, &height);
    charWidth = std::max<wxCoord>(1, width / 16);
    lineHeight = std::max<wxCoord>(1, height);
    // Every character is drawn in a cell of its own. Where each printable
    // character of the font is exactly a cell wide, a run of them drawn at
    // once lands there too, and is much quicker to draw than one by one.
    wxString printable;
    for (int c = 0x20; c < 0x7F; ++c)
        printable += static_cast<wxChar>(c);
    plainRunsFit = dc.GetTextExtent(printable).GetWidth() == charWidth * static_cast<wxCoord>(printable.length());
}

void CDumpTextView::SetText(std::string newText)
{
    text = std::move(newText);
    lineStarts.clear();
    widest = 0;
    if (!text.empty()) {
        // About 79 characters a line in a dump.
        lineStarts.reserve(text.size() / 79 + 2);
        size_t start = 0;
        for (;;) {
            lineStarts.push_back(start);
            const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
            const size_t end = found ? static_cast<const char*>(found) - text.data() : text.size();
            widest = std::max(widest, end - start);
            if (!found || end + 1 >= text.size())
                break;
            start = end + 1;
        }
    }
    anchor = selectionEnd = std::string::npos;
    SetRowColumnCount(lineStarts.size(), widest);
    Refresh();
}

void CDumpTextView::ScrollToStart()
{
    ScrollToRowColumn(0, 0);
    Refresh();
}

std::string CDumpTextView::Line(size_t index) const
{
    if (index >= lineStarts.size())
        return std::string();
    const size_t start = lineStarts[index];
    const size_t end = index + 1 < lineStarts.size() ? lineStarts[index + 1] - 1 : text.size();
    // The last line may still end in a line feed (a dump of whole lines).
    return text.substr(start, (end > start && text[end - 1] == '\n' ? end - 1 : end) - start);
}

size_t CDumpTextView::LineAt(int y) const
{
    const size_t row = GetVisibleRowsBegin() + static_cast<size_t>(std::max(0, y) / lineHeight);
    return lineStarts.empty() ? 0 : std::min(row, lineStarts.size() - 1);
}

void CDumpTextView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintLines(dc);
}

void CDumpTextView::PaintLines(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const size_t firstColumn = GetVisibleColumnsBegin();
    const size_t lo = std::min(anchor, selectionEnd), hi = anchor == std::string::npos ? 0 : std::max(anchor, selectionEnd);
    const wxSize size = GetClientSize();
    const size_t columns = static_cast<size_t>(size.GetWidth() / charWidth) + 1;
    for (size_t row = GetVisibleRowsBegin(); row < GetVisibleRowsEnd() && row < lineStarts.size(); ++row) {
        const int y = static_cast<int>(row - GetVisibleRowsBegin()) * lineHeight;
        const std::string line = Line(row);
        const bool selected = anchor != std::string::npos && row >= lo && row <= hi;
        if (selected) {
            dc.SetBrush(wxBrush(highlight));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(0, y, size.GetWidth(), lineHeight);
        }
        dc.SetTextForeground(selected ? highlightText : normal);
        const size_t end = std::min(line.size(), firstColumn + columns);
        for (size_t column = firstColumn; column < end;) {
            const int x = static_cast<int>(column - firstColumn) * charWidth;
            size_t runEnd = column;
            while (runEnd < end && IsPlain(line[runEnd]))
                ++runEnd;
            if (runEnd == column) {
                DrawPicture(dc, x, y);
                ++column;
            } else if (plainRunsFit) {
                dc.DrawText(wxString::FromAscii(line.substr(column, runEnd - column).c_str()), x, y);
                column = runEnd;
            } else {
                for (; column < runEnd; ++column)
                    dc.DrawText(wxString(static_cast<wxChar>(line[column])),
                                static_cast<int>(column - firstColumn) * charWidth, y);
            }
        }
    }
}

void CDumpTextView::DrawPicture(wxDC& dc, int x, int y) const
{
    // 0x7F (and any other byte without a printable form) has no picture in
    // the font, which draws a box of another width for it: it gets the
    // picture of the old PC character set instead, kept to its own cell.
    wxDCClipper clip(dc, x, y, charWidth, lineHeight);
    dc.DrawText(wxString(wxUniChar(0x2302)), x, y);
}

void CDumpTextView::Select(size_t from, size_t to)
{
    anchor = from;
    selectionEnd = to;
    Refresh();
}

void CDumpTextView::SelectAll()
{
    if (!lineStarts.empty())
        Select(0, lineStarts.size() - 1);
}

std::string CDumpTextView::SelectedText() const
{
    if (anchor == std::string::npos)
        return std::string();
    const size_t lo = std::min(anchor, selectionEnd), hi = std::max(anchor, selectionEnd);
    const size_t start = lineStarts[lo];
    const size_t end = hi + 1 < lineStarts.size() ? lineStarts[hi + 1] : text.size();
    return text.substr(start, end - start);
}

void CDumpTextView::CopySelection()
{
    const std::string chosen = anchor == std::string::npos ? text : SelectedText();
    if (chosen.empty() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromAscii(chosen.c_str())));
    wxTheClipboard->Close();
}

void CDumpTextView::OnMouseDown(wxMouseEvent& event)
{
    SetFocus();
    if (!lineStarts.empty()) {
        const size_t line = LineAt(event.GetY());
        Select(event.ShiftDown() && anchor != std::string::npos ? anchor : line, line);
        dragging = true;
        CaptureMouse();
    }
    event.Skip();
}

void CDumpTextView::OnMouseMove(wxMouseEvent& event)
{
    if (dragging && event.LeftIsDown()) {
        const int y = event.GetY();
        if (y < 0 && GetVisibleRowsBegin() > 0)
            ScrollRows(-1);
        else if (y > GetClientSize().GetHeight())
            ScrollRows(1);
        Select(anchor, LineAt(std::min(y, GetClientSize().GetHeight() - 1)));
    }
    event.Skip();
}

void CDumpTextView::OnMouseUp(wxMouseEvent& event)
{
    if (dragging) {
        dragging = false;
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

void CDumpTextView::OnKeyDown(wxKeyEvent& event)
{
    const int page = std::max(1, GetClientSize().GetHeight() / lineHeight - 1);
    if (event.ControlDown() && (event.GetKeyCode() == 'C' || event.GetKeyCode() == WXK_INSERT)) {
        CopySelection();
        return;
    }
    if (event.ControlDown() && event.GetKeyCode() == 'A') {
        SelectAll();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_UP: ScrollRows(-1); break;
    case WXK_DOWN: ScrollRows(1); break;
    case WXK_PAGEUP: ScrollRows(-page); break;
    case WXK_PAGEDOWN: ScrollRows(page); break;
    case WXK_LEFT: ScrollColumns(-1); break;
    case WXK_RIGHT: ScrollColumns(1); break;
    case WXK_HOME: ScrollToRowColumn(0, 0); break;
    case WXK_END: ScrollToRow(lineStarts.empty() ? 0 : lineStarts.size() - 1); break;
    default: event.Skip(); return;
    }
    Refresh();
}

void CDumpTextView::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(ID_COPY, wxT("&Copy"));
    menu.Append(ID_SELECT_ALL, wxT("Select &All"));
    PopupMenu(&menu);
}
