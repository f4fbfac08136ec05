#pragma once
#include "MediaSinks.h"
#include "NotebookPanel.h"

// The "Model" page (placeholder until the page lands).
class CNotebookM2Panel : public CNotebookPanel, public CModelSink {
public:
    explicit CNotebookM2Panel(wxWindow* parent);
    int CreateControls() override { return 0; }
    int LayoutControls() override { return 0; }
    int OpenModel(const std::string&, const std::string&, const std::string&, bool, bool) override { return -1; }
};
