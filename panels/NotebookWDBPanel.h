#pragma once
#include "GridSink.h"
#include "NotebookGridPanel.h"

// The "WDB" page: a WDB cache file's header values and its entries as a grid.
class CNotebookWDBPanel : public CNotebookGridPanel, public CWDBGridSink {
public:
    static const int SaveButtonId = 1114;

    explicit CNotebookWDBPanel(wxWindow* parent);

    void SetHeader(const MPQData::CWDBHeader& header) override;
    void SetColumns(const DBCField::FieldMap& fields) override;
    void AppendRow() override;
    void SetCell(int row, int column, const std::string& text) override;
    void SetFloatCell(int row, int column, float value) override;
};
