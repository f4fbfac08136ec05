#include "NotebookBLPPanel.h"

CNotebookBLPPanel::CNotebookBLPPanel(wxWindow* parent) : CNotebookPanel(parent, PT_BLP, wxT("BLP"), 0) {}
