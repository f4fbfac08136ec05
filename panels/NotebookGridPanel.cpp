#include "NotebookGridPanel.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "GridStoreTable.h"
#include "UserPrompt.h"
#include "WxText.h"

#include <algorithm>

CNotebookGridPanel::CNotebookGridPanel(wxWindow* parent, PanelType type, const wxString& title, const Look_t& look)
    : CNotebookPanel(parent, type, title, 0), look(look)
{
    Bind(wxEVT_BUTTON, &CNotebookGridPanel::OnGridSave, this, look.saveButtonId);
}

CNotebookGridPanel::~CNotebookGridPanel() = default;

int CNotebookGridPanel::CreateControls()
{
    headerBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    for (int i = 0; i < 5; ++i) {
        labels[i] = new wxStaticText(this, wxID_ANY, look.labels[i], wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        values[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    }
    spacer = new wxPanel(this, wxID_ANY);
    saveButton = new wxButton(this, look.saveButtonId, wxT("Grid Save ..."));
    grid = new wxGrid(this, wxID_ANY);
    return 0;
}

int CNotebookGridPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND, 0);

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

    top->Add(grid, 1, wxEXPAND, 0);
    SetSizer(top);

    table = new CGridStoreTable(store);
    grid->SetTable(table, true, wxGrid::wxGridSelectRows);
    grid->EnableEditing(false);
    grid->SetGridLineColour(wxColour(0, 0, 255));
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
    for (int i = 0; i < 5; ++i)
        if (!(look.versionDisabled && i == 4))
            values[i]->ChangeValue(WxText::ToWx(store.HeaderValue(i)));
}

void CNotebookGridPanel::GridChanged()
{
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

wxString CNotebookGridPanel::HeaderValue(int index) const
{
    return (index >= 0 && index < 5) ? values[index]->GetValue() : wxString();
}

wxString CNotebookGridPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

void CNotebookGridPanel::OnGridSave(wxCommandEvent& event)
{
    CUserPrompt* prompt = Prompt();
    if (prompt != nullptr) {
        CUserPrompt::FileDialog_t dialog;
        dialog.message = look.saveMessage;
        dialog.defaultFile = WxText::FromWx(WxText::AfterLastSeparator(nameLabel->GetLabelText()) + wxT(".txt"));
        dialog.wildcard = "Text Files (*.txt)|*.txt";
        std::string path;
        if (prompt->ChooseSaveFile(dialog, path) && store.Save(path) != 0)
            prompt->ShowMessage("Open output file failed.");
    }
    event.Skip();
}
