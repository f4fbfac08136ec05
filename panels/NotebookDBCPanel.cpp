#include "NotebookDBCPanel.h"

namespace {
const CNotebookGridPanel::Look_t DBCLook = {
    {wxT("Signature:"), wxT("Records:"), wxT("Fields:"), wxT("Record Size:"), wxT("String Size:")},
    CNotebookDBCPanel::SaveButtonId,
    "Save DBC file...",
    false,
    nullptr,
};
}

CNotebookDBCPanel::CNotebookDBCPanel(wxWindow* parent) : CNotebookGridPanel(parent, PT_DBC, KindTitle("table"), DBCLook) {}

void CNotebookDBCPanel::SetHeader(const MPQData::CDBCHeader& header)
{
    store.SetHeader(header);
    ShowHeaderValues();
}

void CNotebookDBCPanel::SetColumns(int fieldCount, const DBCField::FieldMap* fields)
{
    store.SetColumns(fieldCount, fields);
    GridChanged();
}

void CNotebookDBCPanel::SetColumns(const std::vector<GridColumn_t>& columns)
{
    store.SetColumns(columns);
    GridChanged();
}

void CNotebookDBCPanel::SetLayoutNote(const std::string& note)
{
    store.SetLayoutNote(note);
    ShowLayoutNote();
}

void CNotebookDBCPanel::AppendRow()
{
    store.AppendRow();
    GridChanged();
}

void CNotebookDBCPanel::SetCell(int row, int column, const std::string& text)
{
    store.SetCell(row, column, text);
}

void CNotebookDBCPanel::SetFloatCell(int row, int column, float value)
{
    store.SetFloatCell(row, column, value);
}
