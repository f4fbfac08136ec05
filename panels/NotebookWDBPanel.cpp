#include "NotebookWDBPanel.h"

namespace {
const CNotebookGridPanel::Look_t WDBLook = {
    {wxT("Signature:"), wxT("ClientVersion:"), wxT("Language:"), wxT("RowSize:"), wxT("Version:")},
    CNotebookWDBPanel::SaveButtonId,
    "Save WDB file...",
    true,   // the record version is not shown
    wxT("Cache Version:"),
};
}

CNotebookWDBPanel::CNotebookWDBPanel(wxWindow* parent) : CNotebookGridPanel(parent, PT_WDB, KindTitle("cache"), WDBLook) {}

void CNotebookWDBPanel::SetHeader(const MPQData::CWDBHeader& header)
{
    store.SetHeader(header);
    ShowHeaderValues();
}

void CNotebookWDBPanel::SetColumns(const DBCField::FieldMap& fields)
{
    store.SetColumns(fields);
    GridChanged();
}

void CNotebookWDBPanel::AppendRow()
{
    store.AppendRow();
    GridChanged();
}

void CNotebookWDBPanel::SetCell(int row, int column, const std::string& text)
{
    store.SetCell(row, column, text);
}

void CNotebookWDBPanel::SetFloatCell(int row, int column, float value)
{
    store.SetFloatCell(row, column, value);
}
