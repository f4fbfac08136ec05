#include "NotebookM2Panel.h"

CNotebookM2Panel::CNotebookM2Panel(wxWindow* parent) : CNotebookPanel(parent, PT_M2, wxT("Model"), 0) {}
