#pragma once
#include "NotebookPanel.h"

class wxButton;
class wxStaticText;
class wxStaticBox;
class wxTextCtrl;

namespace MPQData {
struct TFileData;
}

// The "Information" page: the archive record of the selected entry and the
// "Export ..." button.
class CNotebookInfoPanel : public CNotebookPanel {
public:
    static const int ExportButtonId = 301;

    explicit CNotebookInfoPanel(wxWindow* parent);

    int CreateControls() override;
    int LayoutControls() override;

    void ShowInfo(const MPQData::TFileData* record);
    // Where the shown entry comes from: its archive and, in a data folder,
    // the archives whose versions it replaces (shown comma-separated).
    void ShowOrigin(const wxString& archive, const wxString& overrides);
    // No entry: empty label and fields, "Export ..." disabled.
    void Clear();

    // For tests: the value shown in field i (0 FileName ... 6 CompSize,
    // 7 Archive, 8 Overrides), the name strip and whether "Export ..." is
    // enabled.
    wxString FieldValue(int i) const;
    wxString NameLabel() const;
    bool ExportEnabled() const;

    static const int FieldCount = 9;

private:
    wxStaticBox* nameBox = nullptr;
    wxStaticBox* fieldBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* labels[FieldCount] = {};
    wxTextCtrl* values[FieldCount] = {};
    wxButton* exportButton = nullptr;
    wxPanel* filler = nullptr;
};
