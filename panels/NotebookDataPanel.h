#pragma once
#include <string>

#include "DumpSink.h"
#include "NotebookPanel.h"

class wxStaticBox;
class wxStaticText;
class CDumpTextView;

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
    CDumpTextView* View() const { return dumpText; }
    wxString NameLabel() const;

private:
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    CDumpTextView* dumpText = nullptr;
    // The chunks of one dump are gathered and handed to the view at the end
    // in one piece: the window does not repaint while a dump runs anyway.
    std::string pending;
};
