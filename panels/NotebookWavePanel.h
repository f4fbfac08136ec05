#pragma once
#include "MediaSinks.h"
#include "NotebookPanel.h"

// The "Wave" page (placeholder until the page lands).
class CNotebookWavePanel : public CNotebookPanel, public CSoundSink {
public:
    explicit CNotebookWavePanel(wxWindow* parent);
    int CreateControls() override { return 0; }
    int LayoutControls() override { return 0; }
    int LoadSound(const std::string& path, bool deleteOnClose) override { return -1; }
};
