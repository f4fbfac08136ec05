#pragma once
#include "GridSink.h"
#include "NotebookGridPanel.h"

// The "DBC" page: a DBC table's header values and its records as a grid.
class CNotebookDBCPanel : public CNotebookGridPanel, public CDBCGridSink {
public:
    static const int SaveButtonId = 1113;

    explicit CNotebookDBCPanel(wxWindow* parent);

    void SetHeader(const MPQData::CDBCHeader& header) override;
    void SetColumns(int fieldCount, const DBCField::FieldMap* fields) override;
    void SetColumns(const std::vector<GridColumn_t>& columns) override;
    void SetLayoutNote(const std::string& note) override;
    void AppendRow() override;
    void SetCell(int row, int column, const std::string& text) override;
    void SetFloatCell(int row, int column, float value) override;
};
