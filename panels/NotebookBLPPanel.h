#pragma once
#include "MediaSinks.h"
#include "NotebookPanel.h"

// The "BLP" page (placeholder until the page lands).
class CNotebookBLPPanel : public CNotebookPanel, public CImageSink {
public:
    explicit CNotebookBLPPanel(wxWindow* parent);
    int CreateControls() override { return 0; }
    int LayoutControls() override { return 0; }
    int LoadImage(const std::string& pngPath) override { return -1; }
};
