#pragma once
#include <string>

#include "DumpSink.h"
#include "NotebookPanel.h"

class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The "Data Dump" page: a file as a hexadecimal dump in a fixed-pitch,
// read-only text under the name of the file.
class CNotebookDataPanel : public CNotebookPanel, public CDumpSink {
public:
    explicit CNotebookDataPanel(wxWindow* parent);

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    void BeginDump(const std::string& name) override;
    void AppendDump(const std::string& text) override;
    void EndDump() override;
    bool IsCurrentFile(const wxString& name) const;

    // For tests and the benchmark.
    wxString DumpText() const;
    wxString NameLabel() const;

private:
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxTextCtrl* dumpText = nullptr;
    // The chunks of one dump are gathered and handed to the control at the
    // end in one piece: the window does not repaint while a dump runs, and
    // one large insertion is far cheaper than thousands of small ones.
    std::string pending;
};
