#include "NotebookWavePanel.h"

CNotebookWavePanel::CNotebookWavePanel(wxWindow* parent) : CNotebookPanel(parent, PT_WAVE, wxT("Wave"), 0) {}
