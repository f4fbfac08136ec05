#include "NotebookGridPanel.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "GridExport.h"
#include "GridSearch.h"
#include "GridStoreTable.h"
#include "UserPrompt.h"
#include "WxText.h"

#include <algorithm>

CNotebookGridPanel::CNotebookGridPanel(wxWindow* parent, PanelType type, const wxString& title, const Look_t& look)
    : CNotebookPanel(parent, type, title, 0), look(look)
{
    Bind(wxEVT_BUTTON, &CNotebookGridPanel::OnGridSave, this, look.saveButtonId);
    Bind(wxEVT_MENU, &CNotebookGridPanel::OnFindCommand, this, wxID_FIND);
    Bind(wxEVT_MENU, &CNotebookGridPanel::OnFindNextCommand, this, ID_FIND_NEXT);
    Bind(wxEVT_MENU, &CNotebookGridPanel::OnCopyCommand, this, wxID_COPY);
}

CNotebookGridPanel::~CNotebookGridPanel() = default;

int CNotebookGridPanel::CreateControls()
{
    headerBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    findLabel = new wxStaticText(this, wxID_ANY, wxT("Find:"));
    findField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxTE_PROCESS_ENTER);
    noteLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    for (int i = 0; i < 5; ++i) {
        labels[i] = new wxStaticText(this, wxID_ANY, look.labels[i], wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        values[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    }
    spacer = new wxPanel(this, wxID_ANY);
    if (look.extraLabel != nullptr) {
        labels[5] = new wxStaticText(spacer, wxID_ANY, look.extraLabel, wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_RIGHT);
        values[5] = new wxTextCtrl(spacer, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    }
    saveButton = new wxButton(this, look.saveButtonId, wxT("Grid Save ..."));
    grid = new wxGrid(this, wxID_ANY);
    return 0;
}

int CNotebookGridPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    strip->AddStretchSpacer(1);
    strip->Add(findLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    strip->Add(findField, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(strip, 0, wxEXPAND, 0);
    top->Add(noteLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    noteLabel->SetForegroundColour(wxColour(160, 0, 0));
    noteLabel->Hide();

    auto* header = new wxStaticBoxSizer(headerBox, wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        row1->Add(labels[i], 4, wxALIGN_CENTER_VERTICAL);
        row1->Add(values[i], 5, wxEXPAND);
    }
    header->Add(row1, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 3; i < 5; ++i) {
        row2->Add(labels[i], 4, wxALIGN_CENTER_VERTICAL);
        row2->Add(values[i], 5, wxEXPAND);
    }
    row2->Add(spacer, 4, wxEXPAND);
    row2->Add(saveButton, 5, wxEXPAND);
    header->Add(row2, 0, wxEXPAND);
    top->Add(header, 0, wxEXPAND | wxRIGHT, 4);
    if (labels[5] != nullptr) {
        // The sixth value sits in the spacer's room.
        auto* extra = new wxBoxSizer(wxHORIZONTAL);
        extra->Add(labels[5], 1, wxALIGN_CENTER_VERTICAL);
        extra->Add(values[5], 1, wxEXPAND);
        spacer->SetSizer(extra);
    }

    top->Add(grid, 1, wxEXPAND, 0);
    SetSizer(top);

    table = new CGridStoreTable(store, order);
    grid->SetTable(table, true, wxGrid::wxGridSelectRows);
    grid->EnableEditing(false);
    grid->SetGridLineColour(wxColour(0, 0, 255));
    grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CNotebookGridPanel::OnLabelClick, this);
    // A foreign key's title names the table it refers to, as a tooltip.
    grid->GetGridColLabelWindow()->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        int x = 0, y = 0;
        grid->CalcUnscrolledPosition(event.GetX(), 0, &x, &y);
        const wxString tip = ColumnTip(grid->XToCol(x));
        wxWindow* labels = grid->GetGridColLabelWindow();
        if (labels->GetToolTipText() != tip) {
            if (tip.empty())
                labels->UnsetToolTip();
            else
                labels->SetToolTip(tip);
        }
        event.Skip();
    });
    findField->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FindNext(findField->GetValue()); });
    wxAcceleratorEntry keys[3];
    keys[0].Set(wxACCEL_CTRL, 'F', wxID_FIND);
    keys[1].Set(wxACCEL_NORMAL, WXK_F3, ID_FIND_NEXT);
    keys[2].Set(wxACCEL_CTRL, 'C', wxID_COPY);
    SetAcceleratorTable(wxAcceleratorTable(3, keys));
    if (look.versionDisabled) {
        labels[4]->Enable(false);
        values[4]->Enable(false);
    }
    Layout();
    return 0;
}

void CNotebookGridPanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

void CNotebookGridPanel::ShowHeaderValues()
{
    for (int i = 0; i < 6; ++i)
        if (values[i] != nullptr && !(look.versionDisabled && i == 4))
            values[i]->ChangeValue(WxText::ToWx(store.HeaderValue(i)));
}

void CNotebookGridPanel::ShowLayoutNote()
{
    const wxString note = WxText::ToWx(store.LayoutNote());
    if (note == noteLabel->GetLabelText() && noteLabel->IsShown() == !note.empty())
        return;
    noteLabel->SetLabelText(note);
    noteLabel->SetToolTip(note);
    noteLabel->Show(!note.empty());
    Layout();
}

void CNotebookGridPanel::GridChanged()
{
    if (order.GetDirection() != CGridRowOrder::RO_FILE) {
        order.Reset();
        grid->UnsetSortingColumn();
    }
    if (syncPending)
        return;
    syncPending = true;
    CallAfter(&CNotebookGridPanel::SyncGrid);
}

void CNotebookGridPanel::SyncGrid()
{
    syncPending = false;
    if (table == nullptr)
        return;
    table->Sync();
    FitColumns();
}

void CNotebookGridPanel::FitColumns()
{
    // Each column as wide as its title and the cells of the first rows; a
    // sample, since measuring millions of cells would take longer than the walk.
    const int sampleRows = std::min(store.RowCount(), 200);
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont());
    wxClientDC labelDc(grid->GetGridColLabelWindow());
    labelDc.SetFont(grid->GetLabelFont());
    grid->BeginBatch();
    for (int c = 0; c < store.ColumnCount(); ++c) {
        int width = labelDc.GetTextExtent(grid->GetColLabelValue(c)).GetWidth();
        for (int r = 0; r < sampleRows; ++r) {
            const std::string_view cell = store.GetCell(r, c);
            if (!cell.empty())
                width = std::max(width, dc.GetTextExtent(WxText::ToWx(std::string(cell))).GetWidth());
        }
        grid->SetColSize(c, std::min(width + 12, 400));
    }
    grid->EndBatch();
}

void CNotebookGridPanel::SortByColumn(int column)
{
    if (syncPending)
        SyncGrid();
    order.Click(store, column);
    if (order.GetDirection() == CGridRowOrder::RO_FILE)
        grid->UnsetSortingColumn();
    else
        grid->SetSortingColumn(column, order.GetDirection() == CGridRowOrder::RO_ASCENDING);
    grid->ForceRefresh();
}

wxString CNotebookGridPanel::ColumnTip(int column) const
{
    const std::string reference = store.ColumnReference(column);
    return reference.empty() ? wxString() : wxT("References ") + WxText::ToWx(reference);
}

void CNotebookGridPanel::OnLabelClick(wxGridEvent& event)
{
    if (event.GetRow() < 0 && event.GetCol() >= 0) {
        SortByColumn(event.GetCol());
        return;   // handled: no column selection
    }
    event.Skip();
}

bool CNotebookGridPanel::FindNext(const wxString& text)
{
    if (text.empty())
        return false;
    if (syncPending)
        SyncGrid();
    int row = grid->GetGridCursorRow();
    int column = grid->GetGridCursorCol();
    if (GridSearch::FindNext(store, order, WxText::FromWx(text), row, column)) {
        grid->SetGridCursor(row, column);
        grid->MakeCellVisible(row, column);
        grid->SelectRow(row);
        return true;
    }
    if (CUserPrompt* prompt = Prompt())
        prompt->ShowMessage("No cell holds \"" + WxText::FromWx(text) + "\".");
    return false;
}

void CNotebookGridPanel::OnFindCommand(wxCommandEvent&)
{
    findField->SetFocus();
    findField->SelectAll();
}

void CNotebookGridPanel::OnFindNextCommand(wxCommandEvent&)
{
    if (findField->GetValue().empty())
        findField->SetFocus();
    else
        FindNext(findField->GetValue());
}

std::string CNotebookGridPanel::CopySelection()
{
    if (syncPending)
        SyncGrid();
    std::string text;
    wxArrayInt selected = grid->GetSelectedRows();
    if (!selected.empty()) {
        std::sort(selected.begin(), selected.end());
        std::vector<int> fileRows;
        for (int shown : selected)
            if (shown >= 0 && shown < store.RowCount())
                fileRows.push_back(order.FileRow(shown));
        text = store.CopyText(fileRows, 0, store.ColumnCount() - 1);
    } else {
        const int row = grid->GetGridCursorRow();
        const int column = grid->GetGridCursorCol();
        if (row >= 0 && row < store.RowCount() && column >= 0)
            text = store.CopyText({order.FileRow(row)}, column, column);
    }
    if (!text.empty() && wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(WxText::ToWx(text)));
        wxTheClipboard->Close();
    }
    return text;
}

void CNotebookGridPanel::OnCopyCommand(wxCommandEvent& event)
{
    // Copying out of the find field stays the field's own.
    if (FindFocus() == findField) {
        findField->Copy();
        return;
    }
    CopySelection();
}

wxString CNotebookGridPanel::HeaderValue(int index) const
{
    return (index >= 0 && index < 6 && values[index] != nullptr) ? values[index]->GetValue() : wxString();
}

wxString CNotebookGridPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

wxString CNotebookGridPanel::LayoutNoteText() const
{
    return noteLabel->IsShown() ? noteLabel->GetLabelText() : wxString();
}

void CNotebookGridPanel::OnGridSave(wxCommandEvent& event)
{
    CUserPrompt* prompt = Prompt();
    if (prompt != nullptr) {
        const wxString plainName = WxText::AfterLastSeparator(nameLabel->GetLabelText());
        CUserPrompt::FileDialog_t dialog;
        dialog.message = look.saveMessage;
        dialog.defaultFile = WxText::FromWx(plainName + wxT(".txt"));
        dialog.wildcard = GridText::SaveWildcard;
        std::string path;
        int filter = -1;
        if (prompt->ChooseSaveFileAndFilter(dialog, path, filter)) {
            // The SQL table is named after the table file, without its suffix.
            std::string sqlTable = WxText::FromWx(plainName);
            const size_t dot = sqlTable.rfind('.');
            if (dot != std::string::npos && dot > 0)
                sqlTable.erase(dot);
            const GridText::Format format = GridText::FormatOfChoice(path, filter);
            if (store.Save(path, format, sqlTable, order.Order()) != 0)
                prompt->ShowMessage("Open output file failed.");
            else if (store.Replaced() > 0)
                prompt->ShowStatus(CGridExport::ReplacedNote(store.Replaced()));
        }
    }
    event.Skip();
}
